#include "platform/terminal/terminal_dialog_layout.h"

#include <cmath>

#include "core/error.h"
#include "tags/dlg_custom_tags_layout.h"

namespace scrivlet::standin {
namespace {

constexpr int kCloseBoxCells = 3;

int scaled(std::int64_t twips, int cells, std::int32_t twipsInAll) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * cells / twipsInAll));
}

}  // namespace

const CellRect& TerminalDialogLayout::control(StringView name) const {
  const auto& layout = dlgCustomTagsLayout();
  for (std::size_t at = 0; at < controls.size(); ++at) {
    if (layout.controls[at].name == name) return controls[at];
  }
  throw invalidCallError();
}

int TerminalDialogLayout::across(std::int32_t twips) const {
  return scaled(twips, columns, dlgCustomTagsLayout().clientWidth);
}

std::optional<TerminalDialogLayout> layOutOnTerminal(int columns, int rows) {
  if (columns < kSmallestTerminalColumns || rows < kSmallestTerminalRows) return std::nullopt;
  const auto& layout = dlgCustomTagsLayout();
  const int clientRows = rows - 1;
  const auto x = [&](std::int64_t twips) { return scaled(twips, columns, layout.clientWidth); };
  const auto y = [&](std::int64_t twips) { return 1 + scaled(twips, clientRows, layout.clientHeight); };

  TerminalDialogLayout cells;
  cells.columns = columns;
  cells.rows = rows;
  cells.caption = {0, 0, columns, 1};
  cells.closeBox = {columns - kCloseBoxCells, 0, kCloseBoxCells, 1};
  for (std::size_t at = 0; at < layout.controls.size(); ++at) {
    const auto& control = layout.controls[at];
    const int left = x(control.left);
    const int top = y(control.top);
    cells.controls[at] = {left, top, x(control.left + control.width) - left,
                          y(control.top + control.height) - top};
  }
  return cells;
}

}  // namespace scrivlet::standin
