/*
 * Runs the dialog against a scripted user and records what that user would see. A factory set by
 * show() makes a view for the dialog; the view asks a callback for each action, and the callback
 * stores the state before it answers. When the view is destroyed it hands its last state to the
 * fixture, so the results can be checked after the dialog has closed.
 */
#include "tests/tags/dialog_fixture.h"

#include <gtest/gtest.h>

#include "addin/mglobal.h"
#include "tags/dlg_custom_tags.h"
#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::testing {
namespace {

// Keeps the last state of the window for the test after the dialog has released it, and
// fails the preview's writes while the test says so.
class RecordedView : public standin::HeadlessDialogView {
 public:
  // Both references point at members of the fixture, which must outlive the view. Through
  // previewFailure_ a test can switch the failure on or off while the window is open.
  RecordedView(DlgCustomTagsEvents& events, standin::DialogUser user,
               standin::DialogState& last, const std::exception_ptr& previewFailure)
      : HeadlessDialogView(events, std::move(user)), last_(last), previewFailure_(previewFailure) {}
  ~RecordedView() override { last_ = state(); }

  void setPreviewText(const String& text) override {
    // Throws before the base class stores the text, so a failed write leaves the old preview in
    // place.
    if (previewFailure_) std::rethrow_exception(previewFailure_);
    HeadlessDialogView::setPreviewText(text);
  }

 private:
  standin::DialogState& last_;
  const std::exception_ptr& previewFailure_;
};

}  // namespace

void DialogTest::SetUp() {
  TracedTest::SetUp();
  setMessageBoxHandler([this](const String& text, const String& title, MessageBoxIcon icon) {
    boxes.push_back({text, title, icon});
  });
}

void DialogTest::TearDown() {
  // The factory captures this fixture, so it must not outlast it.
  setDlgCustomTagsViewFactory({});
  TracedTest::TearDown();
}

std::shared_ptr<CDocTags> DialogTest::tagSet(const std::vector<std::pair<String, String>>& tags) {
  auto set = std::make_shared<CDocTags>();
  for (const auto& [name, val] : tags) {
    auto tag = std::make_shared<CTag>();
    tag->setTagName(name);
    tag->setVal(val);
    set->Tags().Add(tag, name);
  }
  return set;
}

void DialogTest::useTags(const std::vector<String>& values) {
  std::vector<std::pair<String, String>> tags;
  // at() throws if fewer than six values are given; surplus values are ignored.
  for (std::size_t at = 0; at < kTagNames.size(); ++at) tags.emplace_back(kTagNames[at], values.at(at));
  gDocTags = tagSet(tags);
}

std::vector<String> DialogTest::vals() const {
  std::vector<String> all;
  if (!gDocTags) return all;
  for (const auto& tag : gDocTags->Tags()) all.push_back(tag->Val());
  return all;
}

void DialogTest::show(std::vector<standin::DialogAction> script) {
  // Shared, because the callback is copied into the factory and the view while show() reads the
  // same position at the end.
  auto next = std::make_shared<std::size_t>(0);
  standin::DialogUser user = [this, script, next](const standin::DialogState& state) {
    if (beforeEachAction) beforeEachAction();
    // Recorded before the action is carried out, so seen[n] shows the effect of the first n
    // actions and seen[0] the freshly opened window.
    seen.push_back({state, vals()});
    if (*next < script.size()) return script[(*next)++];
    ADD_FAILURE() << "the dialog is still open after the script";
    return standin::DialogAction{Kind::ClickCloseBox, u""};
  };
  setDlgCustomTagsViewFactory([this, user](DlgCustomTagsEvents& events) {
    return std::make_unique<RecordedView>(events, user, closed, previewFailure);
  });
  dlgCustomTags().Show();
  EXPECT_EQ(*next, script.size()) << "actions of the script were left over";
}

}  // namespace scrivlet::testing
