#pragma once
// Stand-in only: the Customize Doc Tags window without a screen. Its controls behave as
// the real ones do towards the dialog: writing a text raises Change at once, a click on an
// item selects it and raises ItemClick then Click, typing raises Change per keystroke.
// While the dialog is open, the modal loop asks the host's user for one action at a time
// until the dialog unloads.
//   using Kind = DialogAction::Kind;
//   std::vector<DialogAction> script{{Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u"@param"},
//                                    {Kind::ClickOK, u""}};
//   useHeadlessDialogUser([script, next = std::size_t{0}](const DialogState&) mutable {
//     return script.at(next++);
//   });
//   dlgCustomTags().Show();

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "core/text.h"
#include "platform/standin/dialog_user.h"
#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::standin {

// An action the window cannot carry out (a click on an item it does not list).
class DialogActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessDialogView : public DlgCustomTagsView {
 public:
  HeadlessDialogView(DlgCustomTagsEvents& events, DialogUser user);

  const DialogState& state() const { return state_; }
  // What the user does, as the modal loop does it; throws DialogActionError.
  void perform(const DialogAction& action);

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
  void clickItem(const String& text);
  void typeValue(const String& text);
  void typePreview(const String& text);

  DlgCustomTagsEvents& events_;
  DialogUser user_;
  DialogState state_;
};

// Headless views whose user is `user`.
DlgCustomTagsViewFactory headlessDialogViewFactory(DialogUser user);
// Every dialog shown from now on gets a headless view whose user is `user`; with an empty
// `user`, no view at all.
void useHeadlessDialogUser(DialogUser user);

}  // namespace scrivlet::standin
