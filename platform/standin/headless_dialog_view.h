#pragma once
// Stand-in only: the Customize Doc Tags window without a screen. Its controls behave as
// the real ones do towards the dialog: writing a text raises Change at once, a click on an
// item selects it and raises ItemClick then Click, typing raises Change per keystroke.
// While the dialog is open, the modal loop asks the host's user for one action at a time
// until the dialog unloads.
//   using Kind = DialogAction::Kind;
//   std::vector<DialogAction> script{{Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u"@param"},
//                                    {Kind::ClickOK, u""}};
//   setDlgCustomTagsViewFactory(headlessDialogViewFactory(
//       [script, next = std::size_t{0}](const HeadlessDialogState&) mutable {
//         return script.at(next++);
//       }));

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/text.h"
#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::standin {

// One thing the user does while the dialog is open.
struct DialogAction {
  enum class Kind {
    ClickItem,       // click the list item whose text is `text`, letter case aside
    ClickListBlank,  // click the list below its items: afterwards no item is selected
    TypeValue,       // click behind the value box's text, then type `text` key by key
    ReplaceValue,    // select all of the value box, then type `text` (Delete when empty)
    TypePreview,     // click behind the preview's text, then type `text` key by key
    ClickOK,
    ClickCancel,
    ClickCloseBox,
  };
  Kind kind;
  String text;
};

struct HeadlessListItem {
  String key;
  String text;
};

// What the user sees of the window.
struct HeadlessDialogState {
  std::vector<HeadlessListItem> items;
  std::optional<std::int32_t> selected;  // 1-based position of the selected item
  std::int32_t columnWidth = 1440;       // twips, until the dialog sets it
  std::int32_t listWidth = 0;            // twips, from the layout
  String valText;
  String previewText;
  String focus;  // the name of the control with the keyboard focus, empty before showing
  bool unloaded = false;

  // The position of the item whose text is `text`, letter case aside:
  //   items {General, Param}: itemNamed(u"param") == 2, itemNamed(u"X") == std::nullopt
  std::optional<std::int32_t> itemNamed(const String& text) const;
};

// Asked for the next action while the dialog is open.
using DialogUser = std::function<DialogAction(const HeadlessDialogState& state)>;

// An action the window cannot carry out (a click on an item it does not list).
class DialogActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessDialogView : public DlgCustomTagsView {
 public:
  HeadlessDialogView(DlgCustomTagsEvents& events, DialogUser user);

  const HeadlessDialogState& state() const { return state_; }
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
  HeadlessDialogState state_;
};

// Every dialog shown from now on gets a headless view whose user is `user`.
DlgCustomTagsViewFactory headlessDialogViewFactory(DialogUser user);

}  // namespace scrivlet::standin
