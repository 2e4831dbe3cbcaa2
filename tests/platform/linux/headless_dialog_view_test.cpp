#include "platform/linux/headless_dialog_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"

namespace scrivlet::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = DialogAction::Kind;

// Records each event with what the window showed while it ran; unloads on request.
class RecordingEvents : public DlgCustomTagsEvents {
 public:
  HeadlessDialogView* view = nullptr;
  std::vector<std::string> events;
  bool unloadOnActivate = false;

  void Form_Activate() override {
    record("Activate");
    if (unloadOnActivate) view->unload();
  }
  void Form_CloseBoxClick() override {
    record("CloseBox");
    view->unload();
  }
  void lvTags_ItemClick(const String& itemKey) override { record("ItemClick " + toUtf8(itemKey)); }
  void lvTags_Click() override { record("Click"); }
  void txtVal_Change() override { record("ValChange " + toUtf8(view->state().valText)); }
  void rtbPrev_Change() override { record("PrevChange " + toUtf8(view->state().previewText)); }
  void OKButton_Click() override {
    record("OK");
    view->unload();
  }
  void CancelButton_Click() override {
    record("Cancel");
    view->unload();
  }

 private:
  void record(std::string event) {
    const auto& state = view->state();
    if (state.selected) event += " [" + std::to_string(*state.selected) + "]";
    events.push_back(event + " @" + toUtf8(state.focus));
  }
};

class HeadlessView : public ::testing::Test {
 protected:
  HeadlessView() : view(events, [this](const DialogState& state) { return ask(state); }) {
    events.view = &view;
    view.addTagItem(u"General", u"General");
    view.addTagItem(u"Param", u"Param");
  }

  DialogAction ask(const DialogState& state) {
    asked.push_back(toUtf8(state.focus));
    if (next < script.size()) return script[next++];
    ADD_FAILURE() << "asked after the script";
    return {Kind::ClickCloseBox, u""};
  }

  RecordingEvents events;
  HeadlessDialogView view;
  std::vector<DialogAction> script;
  std::size_t next = 0;
  std::vector<std::string> asked;  // the focus each time the user was asked
};

TEST_F(HeadlessView, StartsFromTheLayout) {
  const auto& state = view.state();
  EXPECT_EQ(state.listWidth, 2700);
  EXPECT_EQ(view.tagListWidth(), 2700);
  EXPECT_EQ(state.valText, u"");
  EXPECT_EQ(state.previewText, u"");
  EXPECT_EQ(state.selected, std::nullopt);
  EXPECT_FALSE(state.unloaded);
}

TEST_F(HeadlessView, WritingATextRaisesChangeInsideTheWrite) {
  view.setValText(u"abc");
  view.setPreviewText(u"preview");
  view.setValText(u"abc");
  EXPECT_THAT(events.events,
              ElementsAre("ValChange abc @", "PrevChange preview @", "ValChange abc @"));
  EXPECT_EQ(view.valText(), u"abc");
  EXPECT_EQ(view.previewText(), u"preview");
}

TEST_F(HeadlessView, ListItemsSelectionAndColumn) {
  EXPECT_EQ(view.tagItemCount(), 2);
  EXPECT_EQ(view.selectedTagKey(), std::nullopt);
  view.selectTagItem(2);
  EXPECT_EQ(view.selectedTagKey(), u"Param");
  EXPECT_THROW(view.selectTagItem(3), Error);
  EXPECT_THROW(view.selectTagItem(0), Error);
  view.setTagColumnWidth(2645);
  EXPECT_EQ(view.state().columnWidth, 2645);
  view.focusVal();
  EXPECT_EQ(view.state().focus, u"txtVal");
  EXPECT_THAT(events.events, IsEmpty()) << "selecting and sizing raise no event";
}

TEST_F(HeadlessView, ClickingAnItemSelectsItThenRaisesItemClickThenClick) {
  view.perform({Kind::ClickItem, u"param"});
  view.perform({Kind::ClickListBlank, u""});
  EXPECT_THAT(events.events,
              ElementsAre("ItemClick Param [2] @lvTags", "Click [2] @lvTags", "Click @lvTags"));
  EXPECT_EQ(view.selectedTagKey(), std::nullopt);
}

TEST_F(HeadlessView, ItemsAreFoundByTheirTextLetterCaseAside) {
  EXPECT_EQ(view.state().itemNamed(u"general"), 1);
  EXPECT_EQ(view.state().itemNamed(u"PARAM"), 2);
  EXPECT_EQ(view.state().itemNamed(u"Para"), std::nullopt);
  EXPECT_EQ(view.state().itemNamed(u""), std::nullopt);
}

TEST_F(HeadlessView, ClickingAnItemItDoesNotListIsRefused) {
  EXPECT_THROW(view.perform({Kind::ClickItem, u"RetVal"}), DialogActionError);
  EXPECT_THAT(events.events, IsEmpty());
}

TEST_F(HeadlessView, TypingRaisesOneChangePerKeystroke) {
  view.setValText(u"ab");
  events.events.clear();
  view.perform({Kind::TypeValue, u"c\U0001F600"});
  view.perform({Kind::ReplaceValue, u"xy"});
  view.perform({Kind::ReplaceValue, u""});
  view.perform({Kind::ReplaceValue, u""});
  EXPECT_THAT(events.events, ElementsAre("ValChange abc @txtVal", "ValChange abc\xF0\x9F\x98\x80 @txtVal",
                                         "ValChange x @txtVal", "ValChange xy @txtVal",
                                         "ValChange  @txtVal"));
}

TEST_F(HeadlessView, TypingIntoThePreviewAppendsKeyByKey) {
  view.perform({Kind::TypePreview, u"ab"});
  EXPECT_THAT(events.events, ElementsAre("PrevChange a @rtbPrev", "PrevChange ab @rtbPrev"));
}

TEST_F(HeadlessView, TheModalLoopActivatesThenAsksUntilUnloaded) {
  script = {{Kind::ClickItem, u"General"}, {Kind::ClickCancel, u""}, {Kind::ClickOK, u""}};
  view.showModal();
  EXPECT_THAT(events.events,
              ElementsAre("Activate @OKButton", "ItemClick General [1] @lvTags", "Click [1] @lvTags",
                          "Cancel [1] @CancelButton"));
  EXPECT_THAT(asked, ElementsAre("OKButton", "lvTags"));
  EXPECT_TRUE(view.state().unloaded);
}

TEST_F(HeadlessView, ButtonsTakeTheFocusAndTheCloseBoxLeavesIt) {
  for (const auto& [kind, event] : {std::pair{Kind::ClickOK, "OK @OKButton"},
                                    std::pair{Kind::ClickCancel, "Cancel @CancelButton"},
                                    std::pair{Kind::ClickCloseBox, "CloseBox @CancelButton"}}) {
    SCOPED_TRACE(event);
    events.events.clear();
    view.perform({kind, u""});
    EXPECT_THAT(events.events, ElementsAre(event));
  }
}

TEST_F(HeadlessView, UnloadingWhileActivatingNeverAsksTheUser) {
  events.unloadOnActivate = true;
  view.showModal();
  EXPECT_THAT(events.events, ElementsAre("Activate @OKButton"));
  EXPECT_THAT(asked, IsEmpty());
}

TEST_F(HeadlessView, AWaitLeavesTheWindowToThePersonUntilItUnloads) {
  int asks = 0;
  HeadlessDialogView withPerson(
      events,
      [&](const DialogState&) {
        ++asks;
        return DialogAction{Kind::Wait, u""};
      },
      [](HeadlessDialogView& view) {
        view.clickItem(2);
        view.setFocus(u"rtbPrev");
        view.setPreviewText(u"typed");
        view.setFocus(u"txtVal");
        view.setValText(u"x");
        view.clickListBlank();
        view.clickCancel();
      });
  events.view = &withPerson;
  withPerson.addTagItem(u"General", u"General");
  withPerson.addTagItem(u"Param", u"Param");
  withPerson.showModal();
  EXPECT_EQ(asks, 1);
  EXPECT_THAT(events.events, ElementsAre("Activate @OKButton", "ItemClick Param [2] @lvTags", "Click [2] @lvTags",
                                         "PrevChange typed [2] @rtbPrev", "ValChange x [2] @txtVal",
                                         "Click @lvTags", "Cancel @CancelButton"));
}

TEST_F(HeadlessView, WithoutAPersonAWaitIsRefused) {
  EXPECT_THROW(view.perform({Kind::Wait, u""}), DialogActionError);
  EXPECT_THAT(events.events, IsEmpty());
}

TEST_F(HeadlessView, APersonActsOnlyOnWhatTheWindowHas) {
  EXPECT_THROW(view.clickItem(3), Error);
  EXPECT_THROW(view.clickItem(0), Error);
  EXPECT_THROW(view.setFocus(u"Form"), Error);
  EXPECT_THAT(events.events, IsEmpty());
  EXPECT_EQ(view.state().focus, u"");
}

TEST_F(HeadlessView, TheFactoryMakesViewsForTheUser) {
  bool asked = false;
  auto factory = headlessDialogViewFactory([&](const DialogState&) {
    asked = true;
    return DialogAction{Kind::ClickOK, u""};
  });
  RecordingEvents others;
  auto made = factory(others);
  others.view = dynamic_cast<HeadlessDialogView*>(made.get());
  ASSERT_NE(others.view, nullptr);
  made->showModal();
  EXPECT_TRUE(asked);
  EXPECT_THAT(others.events, ElementsAre("Activate @OKButton", "OK @OKButton"));
}

TEST_F(HeadlessView, UsingAUserInstallsHeadlessViewsAndNoUserRemovesThem) {
  useHeadlessDialogUser([](const DialogState&) { return DialogAction{Kind::ClickOK, u""}; });
  RecordingEvents others;
  EXPECT_NE(dynamic_cast<HeadlessDialogView*>(createDlgCustomTagsView(others).get()), nullptr);
  useHeadlessDialogUser({});
  EXPECT_THROW(createDlgCustomTagsView(others), Error);
}

}  // namespace
}  // namespace scrivlet::standin
