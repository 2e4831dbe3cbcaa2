#pragma once
// Stand-in only: the Customize Doc Tags window without a screen. Its controls behave as
// the real ones do towards the dialog: writing a text raises Change at once, a click on an
// item selects it and raises ItemClick then Click, typing raises Change per keystroke.
// While the dialog is open, the modal loop asks the host's user for one action at a time
// until the dialog unloads; after a Wait the person at the screen works the controls
// instead, through the same acts (a terminal view, for one), until it unloads.
//   using Kind = DialogAction::Kind;
//   std::vector<DialogAction> script{{Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u"@param"},
//                                    {Kind::ClickOK, u""}};
//   useHeadlessDialogUser([script, next = std::size_t{0}](const DialogState&) mutable {
//     return script.at(next++);
//   });
//   dlgCustomTags().Show();

#include <cstdint>
#include <functional>
#include <optional>

#include "core/text.h"
#include "platform/standin_ide/dialog_user.h"
#include "platform/standin_ide/host_failure.h"
#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::standin {

// An action the window cannot carry out (a click on an item it does not list).
class DialogActionError : public HostFailure {
 public:
  using HostFailure::HostFailure;
};

class HeadlessDialogView;

// The person at the screen, given the window after the host's user answered Wait: works it
// with the acts below and returns once it has unloaded.
using DialogPerson = std::function<void(HeadlessDialogView& view)>;

class HeadlessDialogView : public DlgCustomTagsView {
 public:
  // Without a person, a Wait throws DialogActionError.
  HeadlessDialogView(DlgCustomTagsEvents& events, DialogUser user, DialogPerson person = {});

  const DialogState& state() const { return state_; }
  // What the user does, as the modal loop does it; throws DialogActionError.
  void perform(const DialogAction& action);

  // The acts of a person, one at a time, each raising what the real control raises for it.
  // A key typed into a box is the write of the text it leaves there, which raises Change:
  //   view.clickItem(2);            // focus to the list, item 2 selected; ItemClick, Click
  //   view.setValText(u"@para");    // a key left "@para" in the value box; Change
  void setFocus(StringView control);      // Tab, or a click into a box: raises nothing
  void clickItem(std::int32_t position);  // 1-based; throws subscriptError() beyond the items
  void clickListBlank();                  // nothing selected afterwards; Click
  void clickOK();
  void clickCancel();
  void clickCloseBox();

  void addTagItem(const String& key, const String& text) override;
  std::int32_t tagItemCount() override;
  void selectTagItem(std::int32_t position) override;
  std::optional<String> selectedTagKey() override;
  std::int32_t tagListWidth() override { return state_.listWidth; }
  void setTagColumnWidth(std::int32_t twips) override { state_.columnWidth = twips; }

  String valText() override { return state_.valText; }
  void setValText(const String& text) override;
  void focusVal() override;

  String previewText() override { return state_.previewText; }
  void setPreviewText(const String& text) override;

  void showModal() override;
  void unload() override { state_.unloaded = true; }

 private:
  void typeValue(const String& text);
  void typePreview(const String& text);

  DlgCustomTagsEvents& events_;
  DialogUser user_;
  DialogPerson person_;
  DialogState state_;
};

// Headless views whose user is `user`, and whose person after a Wait is `person`.
DlgCustomTagsViewFactory headlessDialogViewFactory(DialogUser user, DialogPerson person = {});
// Every dialog shown from now on gets such a view; with an empty `user`, no view at all.
void useHeadlessDialogUser(DialogUser user, DialogPerson person = {});

}  // namespace scrivlet::standin
