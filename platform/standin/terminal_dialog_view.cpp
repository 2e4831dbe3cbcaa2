#include "platform/standin/terminal_dialog_view.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "tags/dlg_custom_tags_layout.h"

namespace scrivlet::standin {
namespace {

using Kind = TerminalKey::Kind;

constexpr StringView kList = u"lvTags";
constexpr StringView kVal = u"txtVal";
constexpr StringView kPreview = u"rtbPrev";
constexpr StringView kOK = u"OKButton";
constexpr StringView kCancel = u"CancelButton";
constexpr StringView kCloseBox = u"[X]";

int cellsOf(StringView text) { return standin::cellsOf(shownCharacters(text)); }

bool pressesButton(const TerminalKey& key) {
  return key.kind == Kind::Enter || (key.kind == Kind::Character && key.character == U' ');
}

class TerminalDialog {
 public:
  TerminalDialog(Terminal& terminal, HeadlessDialogView& view) : terminal_(terminal), view_(view) {}

  void run() {
    const Terminal::Taken taken(terminal_);
    while (!view_.state().unloaded) {
      draw();
      act(terminal_.nextKey());
    }
  }

 private:
  const DialogState& state() const { return view_.state(); }

  void draw();
  void drawTooSmall();
  void drawCaption();
  void drawList();
  void drawValue();
  void drawButton(StringView name);
  void drawPreview();

  void act(const TerminalKey& key);
  void click(CellPoint at);
  void moveFocus(int step);
  void moveInList(int step);
  void keyInValue(const TerminalKey& key);
  void keyInPreview(const TerminalKey& key);
  void editValue(String text, std::size_t cursor);
  void followValue();
  void keepCursorInView(int cells);

  Terminal& terminal_;
  HeadlessDialogView& view_;
  std::optional<TerminalDialogLayout> layout_;  // as last drawn
  std::optional<CellPoint> cursorAt_;
  String valKnown_;           // the value box's text when its cursor was last placed
  std::size_t cursor_ = 0;    // in the value box, a code unit position
  std::size_t scroll_ = 0;    // the value box's first code unit shown
  std::int32_t listTop_ = 0;  // the list's first item shown, 0-based
};

void TerminalDialog::draw() {
  terminal_.clear();
  cursorAt_.reset();
  layout_ = layOutOnTerminal(terminal_.columns(), terminal_.rows());
  if (!layout_) {
    drawTooSmall();
  } else {
    followValue();
    drawCaption();
    drawList();
    drawValue();
    drawButton(kOK);
    drawButton(kCancel);
    drawPreview();
  }
  terminal_.placeCursor(cursorAt_);
  terminal_.present();
}

void TerminalDialog::drawTooSmall() {
  const int columns = terminal_.columns();
  const auto message = u"The terminal has " + decimal(columns) + u" columns and " +
                       decimal(terminal_.rows()) + u" rows; the Customize Doc Tags dialog needs at least " +
                       decimal(kSmallestTerminalColumns) + u" columns and " + decimal(kSmallestTerminalRows) +
                       u" rows. Make it larger, or press Esc to close the dialog.";
  const auto lines = wrapped(message, columns);
  for (int row = 0; row < std::min(terminal_.rows(), static_cast<int>(lines.size())); ++row) {
    terminal_.put({0, row}, columns, shownCharacters(lines[static_cast<std::size_t>(row)]));
  }
}

void TerminalDialog::drawCaption() {
  const auto& caption = layout_->caption;
  const auto& closeBox = layout_->closeBox;
  const CellLook bar{true, false, true};
  terminal_.put({caption.left, caption.top}, closeBox.left - caption.left,
                shownCharacters(u" " + String(dlgCustomTagsLayout().caption)), bar);
  terminal_.put({closeBox.left, closeBox.top}, closeBox.width, shownCharacters(kCloseBox), bar);
}

void TerminalDialog::drawList() {
  const auto& rect = layout_->control(kList);
  terminal_.frame(rect, state().focus == kList);
  const int column = std::clamp(layout_->across(state().columnWidth), 0, rect.width - 2);
  terminal_.put({rect.left + 1, rect.top + 1}, column,
                shownCharacters(dlgCustomTagsLayout().listColumnHeader), {true, true, false});

  const auto count = static_cast<std::int32_t>(state().items.size());
  const std::int32_t shown = std::max(rect.height - 3, 0);
  if (state().selected && shown > 0) {
    const std::int32_t selected = *state().selected - 1;
    listTop_ = std::clamp(listTop_, selected - shown + 1, selected);
  }
  listTop_ = std::clamp(listTop_, 0, std::max(count - shown, 0));
  for (std::int32_t row = 0; row < shown && listTop_ + row < count; ++row) {
    const std::int32_t item = listTop_ + row;
    const bool selected = state().selected == item + 1;
    terminal_.put({rect.left + 1, rect.top + 2 + row}, column,
                  shownCharacters(state().items[static_cast<std::size_t>(item)].text),
                  {false, false, selected});
  }
}

void TerminalDialog::drawValue() {
  const auto& rect = layout_->control(kVal);
  const int row = rect.top + (rect.height - 1) / 2;
  const int field = rect.width - 2;
  const bool focused = state().focus == kVal;
  keepCursorInView(field);
  const CellLook edge{focused, false, false};
  terminal_.put({rect.left, row}, 1, shownCharacters(u"["), edge);
  terminal_.put({rect.left + 1, row}, field, shownCharacters(StringView(valKnown_).substr(scroll_)),
                {false, true, false});
  terminal_.put({rect.right() - 1, row}, 1, shownCharacters(u"]"), edge);
  if (focused) {
    cursorAt_ =
        CellPoint{rect.left + 1 + cellsOf(StringView(valKnown_).substr(scroll_, cursor_ - scroll_)), row};
  }
}

// A gap of one cell on its right keeps it apart from the next button.
void TerminalDialog::drawButton(StringView name) {
  const auto& rect = layout_->control(name);
  const bool focused = state().focus == name;
  const String caption(dlgCustomTagsLayout().control(name).text);
  const String label = focused ? u">" + caption + u"<" : caption;
  const int inside = std::max(rect.width - 3, 0);
  const int blank = std::max(inside - cellsOf(label), 0);
  const String face = u"[" + String(static_cast<std::size_t>(blank / 2), u' ') + label +
                      String(static_cast<std::size_t>(blank - blank / 2), u' ') + u"]";
  terminal_.put({rect.left, rect.top + (rect.height - 1) / 2}, rect.width - 1, shownCharacters(face),
                {focused, false, focused});
}

void TerminalDialog::drawPreview() {
  const auto& rect = layout_->control(kPreview);
  const bool focused = state().focus == kPreview;
  terminal_.frame(rect, focused);
  const auto lines = shownLines(state().previewText);
  const int width = rect.width - 2;
  const int rows = std::min(rect.height - 2, static_cast<int>(lines.size()));
  for (int row = 0; row < rows; ++row) {
    terminal_.put({rect.left + 1, rect.top + 1 + row}, width,
                  shownCharacters(lines[static_cast<std::size_t>(row)]));
  }
  const int last = static_cast<int>(lines.size()) - 1;
  const int end = cellsOf(lines.back());
  if (focused && last < rect.height - 2 && end < width) {
    cursorAt_ = CellPoint{rect.left + 1 + end, rect.top + 1 + last};
  }
}

void TerminalDialog::act(const TerminalKey& key) {
  if (key.kind == Kind::Escape) return view_.clickCloseBox();
  if (!layout_) return;
  switch (key.kind) {
    case Kind::Tab:
      return moveFocus(1);
    case Kind::BackTab:
      return moveFocus(-1);
    case Kind::Click:
      return click(key.at);
    case Kind::Resize:
    case Kind::Other:
      return;
    default:
      break;
  }
  const auto& focus = state().focus;
  if (focus == kList) {
    if (key.kind == Kind::Up) moveInList(-1);
    if (key.kind == Kind::Down) moveInList(1);
  } else if (focus == kVal) {
    keyInValue(key);
  } else if (focus == kPreview) {
    keyInPreview(key);
  } else if (pressesButton(key)) {
    if (focus == kOK) view_.clickOK();
    if (focus == kCancel) view_.clickCancel();
  }
}

void TerminalDialog::click(CellPoint at) {
  const auto& layout = *layout_;
  if (layout.closeBox.contains(at)) return view_.clickCloseBox();
  if (layout.control(kOK).contains(at)) return view_.clickOK();
  if (layout.control(kCancel).contains(at)) return view_.clickCancel();
  if (layout.control(kPreview).contains(at)) return view_.setFocus(kPreview);

  const auto& list = layout.control(kList);
  if (list.contains(at)) {
    const bool onItems = at.row >= list.top + 2 && at.row < list.bottom() - 1 && at.column > list.left &&
                         at.column < list.right() - 1;
    if (!onItems) return view_.setFocus(kList);
    const std::int32_t item = listTop_ + (at.row - list.top - 2);
    if (item < static_cast<std::int32_t>(state().items.size())) return view_.clickItem(item + 1);
    return view_.clickListBlank();
  }

  const auto& val = layout.control(kVal);
  if (!val.contains(at)) return;
  view_.setFocus(kVal);
  int column = val.left + 1;
  cursor_ = valKnown_.size();
  for (const auto& each : shownCharacters(StringView(valKnown_).substr(scroll_))) {
    if (at.column < column + each.cells) {
      cursor_ = scroll_ + each.at;
      break;
    }
    column += each.cells;
  }
}

void TerminalDialog::moveFocus(int step) {
  const auto& controls = dlgCustomTagsLayout().controls;
  const int count = static_cast<int>(controls.size());
  int at = 0;
  while (at < count && controls[static_cast<std::size_t>(at)].name != state().focus) ++at;
  if (at == count) at = step > 0 ? count - 1 : 0;
  view_.setFocus(controls[static_cast<std::size_t>((at + step + count) % count)].name);
}

void TerminalDialog::moveInList(int step) {
  const auto count = static_cast<std::int32_t>(state().items.size());
  const std::int32_t target = state().selected ? *state().selected + step : 1;
  if (target >= 1 && target <= count) view_.clickItem(target);
}

void TerminalDialog::keyInValue(const TerminalKey& key) {
  const String text = valKnown_;
  switch (key.kind) {
    case Kind::Character: {
      const auto typed = utf16Of(key.character);
      return editValue(text.substr(0, cursor_) + typed + text.substr(cursor_), cursor_ + typed.size());
    }
    case Kind::Backspace:
      if (cursor_ == 0) return;
      return editValue(text.substr(0, characterBefore(text, cursor_)) + text.substr(cursor_),
                       characterBefore(text, cursor_));
    case Kind::Delete:
      if (cursor_ == text.size()) return;
      return editValue(text.substr(0, cursor_) + text.substr(characterAfter(text, cursor_)), cursor_);
    case Kind::Left:
      cursor_ = characterBefore(text, cursor_);
      return;
    case Kind::Right:
      cursor_ = characterAfter(text, cursor_);
      return;
    case Kind::Home:
      cursor_ = 0;
      return;
    case Kind::End:
      cursor_ = text.size();
      return;
    default:
      return;
  }
}

void TerminalDialog::keyInPreview(const TerminalKey& key) {
  const String text = state().previewText;
  if (key.kind == Kind::Character) view_.setPreviewText(text + utf16Of(key.character));
  if (key.kind == Kind::Backspace && !text.empty()) {
    view_.setPreviewText(text.substr(0, characterBefore(text, text.size())));
  }
}

void TerminalDialog::editValue(String text, std::size_t cursor) {
  valKnown_ = text;
  cursor_ = cursor;
  view_.setValText(text);
}

// A text the dialog wrote into the value box puts the cursor at its end.
void TerminalDialog::followValue() {
  if (state().valText == valKnown_) return;
  valKnown_ = state().valText;
  cursor_ = valKnown_.size();
  scroll_ = 0;
}

// The cursor's cell stays inside the box, and no cell of it is left blank that text
// scrolled out on the left could fill.
void TerminalDialog::keepCursorInView(int cells) {
  const StringView text = valKnown_;
  scroll_ = std::min(scroll_, cursor_);
  while (scroll_ < cursor_ && cellsOf(text.substr(scroll_, cursor_ - scroll_)) >= cells) {
    scroll_ = characterAfter(text, scroll_);
  }
  while (scroll_ > 0 && cellsOf(text.substr(characterBefore(text, scroll_))) < cells) {
    scroll_ = characterBefore(text, scroll_);
  }
}

}  // namespace

void workAtTerminal(Terminal& terminal, HeadlessDialogView& view) { TerminalDialog(terminal, view).run(); }

}  // namespace scrivlet::standin
