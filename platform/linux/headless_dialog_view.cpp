#include "platform/linux/headless_dialog_view.h"

#include <memory>
#include <utility>

#include "core/error.h"
#include "tags/dlg_custom_tags_layout.h"

namespace scrivlet::standin {
namespace {

// One keystroke per character: a surrogate pair is one key.
std::vector<String> keystrokes(const String& text) {
  std::vector<String> keys;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = isSurrogatePairAt(text, at) ? 2 : 1;
    keys.push_back(text.substr(at, length));
    at += length;
  }
  return keys;
}

}  // namespace

HeadlessDialogView::HeadlessDialogView(DlgCustomTagsEvents& events, DialogUser user,
                                       DialogPerson person)
    : events_(events), user_(std::move(user)), person_(std::move(person)) {
  const auto& layout = dlgCustomTagsLayout();
  state_.listWidth = layout.control(u"lvTags").width;
  state_.valText = String(layout.control(u"txtVal").text);
  state_.previewText = String(layout.control(u"rtbPrev").text);
}

void HeadlessDialogView::addTagItem(const String& key, const String& text) {
  state_.items.push_back({key, text});
}

std::int32_t HeadlessDialogView::tagItemCount() {
  return static_cast<std::int32_t>(state_.items.size());
}

void HeadlessDialogView::selectTagItem(std::int32_t position) {
  if (position < 1 || position > tagItemCount()) throw subscriptError();
  state_.selected = position;
}

std::optional<String> HeadlessDialogView::selectedTagKey() {
  if (!state_.selected) return std::nullopt;
  return state_.items[static_cast<std::size_t>(*state_.selected - 1)].key;
}

void HeadlessDialogView::setValText(const String& text) {
  state_.valText = text;
  events_.txtVal_Change();
}

void HeadlessDialogView::focusVal() { state_.focus = u"txtVal"; }

void HeadlessDialogView::setPreviewText(const String& text) {
  state_.previewText = text;
  events_.rtbPrev_Change();
}

void HeadlessDialogView::showModal() {
  state_.focus = String(dlgCustomTagsLayout().controls.front().name);
  events_.Form_Activate();
  while (!state_.unloaded) perform(user_.next(state_));
  if (user_.closed) user_.closed(state_);
}

void HeadlessDialogView::perform(const DialogAction& action) {
  using Kind = DialogAction::Kind;
  switch (action.kind) {
    case Kind::ClickItem: {
      const auto position = state_.itemNamed(action.text);
      if (!position) throw DialogActionError("the tag list has no item \"" + toUtf8(action.text) + "\"");
      clickItem(*position);
      return;
    }
    case Kind::ClickListBlank:
      clickListBlank();
      return;
    case Kind::TypeValue:
      setFocus(u"txtVal");
      typeValue(action.text);
      return;
    case Kind::ReplaceValue:
      setFocus(u"txtVal");
      if (action.text.empty()) {
        if (!state_.valText.empty()) setValText(u"");
        return;
      }
      state_.valText.clear();  // the selection goes with the first key, in one change
      typeValue(action.text);
      return;
    case Kind::TypePreview:
      setFocus(u"rtbPrev");
      typePreview(action.text);
      return;
    case Kind::ClickOK:
      clickOK();
      return;
    case Kind::ClickCancel:
      clickCancel();
      return;
    case Kind::ClickCloseBox:
      clickCloseBox();
      return;
    case Kind::Wait:
      if (!person_) throw DialogActionError("no person can work this dialog: it has no screen");
      person_(*this);
      return;
  }
}

void HeadlessDialogView::setFocus(StringView control) {
  state_.focus = String(dlgCustomTagsLayout().control(control).name);
}

void HeadlessDialogView::clickItem(std::int32_t position) {
  if (position < 1 || position > tagItemCount()) throw subscriptError();
  state_.focus = u"lvTags";
  state_.selected = position;
  const auto key = state_.items[static_cast<std::size_t>(position - 1)].key;
  events_.lvTags_ItemClick(key);
  events_.lvTags_Click();
}

void HeadlessDialogView::clickListBlank() {
  state_.focus = u"lvTags";
  state_.selected.reset();
  events_.lvTags_Click();
}

void HeadlessDialogView::clickOK() {
  state_.focus = u"OKButton";
  events_.OKButton_Click();
}

void HeadlessDialogView::clickCancel() {
  state_.focus = u"CancelButton";
  events_.CancelButton_Click();
}

void HeadlessDialogView::clickCloseBox() { events_.Form_CloseBoxClick(); }

void HeadlessDialogView::typeValue(const String& text) {
  for (const auto& key : keystrokes(text)) setValText(state_.valText + key);
}

void HeadlessDialogView::typePreview(const String& text) {
  for (const auto& key : keystrokes(text)) setPreviewText(state_.previewText + key);
}

DlgCustomTagsViewFactory headlessDialogViewFactory(DialogUser user, DialogPerson person) {
  return [user, person](DlgCustomTagsEvents& events) -> std::unique_ptr<DlgCustomTagsView> {
    return std::make_unique<HeadlessDialogView>(events, user, person);
  };
}

void useHeadlessDialogUser(DialogUser user, DialogPerson person) {
  setDlgCustomTagsViewFactory(user ? headlessDialogViewFactory(std::move(user), std::move(person)) : nullptr);
}

}  // namespace scrivlet::standin
