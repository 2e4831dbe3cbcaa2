#pragma once
// Stand-in only: the Customize Doc Tags window on a terminal of columns × rows cells. The
// caption bar takes the top row, with the close box "[X]" at its right end; the client area
// takes the rows below, and each control stands where dlgCustomTagsLayout() puts it, its
// twips scaled to the cells (every edge rounded on its own, so neighbours never overlap).
//   const auto layout = layOutOnTerminal(80, 24);
//   layout->control(u"lvTags") == CellRect{0, 1, 33, 18}
//   layout->control(u"rtbPrev") == CellRect{34, 1, 45, 23}
//   layOutOnTerminal(51, 12) == std::nullopt          // smaller than the smallest
// On the smallest terminal, and on every larger one, each control has the room to show
// what it must: the list a frame, its "Tag" header and the six tags; the value box a row;
// each button a row with its caption marked as focused (">Cancel<") between brackets; the
// preview a frame around "bool func(int nF, int nS);".

#include <array>
#include <cstdint>
#include <optional>

#include "core/text.h"

namespace scrivlet::standin {

inline constexpr int kSmallestTerminalColumns = 52;
inline constexpr int kSmallestTerminalRows = 12;

struct CellPoint {
  int column = 0;
  int row = 0;
};

struct CellRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }   // the first column beyond it
  int bottom() const { return top + height; }  // the first row below it
  bool contains(CellPoint point) const {
    return point.column >= left && point.column < right() && point.row >= top && point.row < bottom();
  }
  bool operator==(const CellRect& other) const {
    return left == other.left && top == other.top && width == other.width && height == other.height;
  }
};

struct TerminalDialogLayout {
  int columns = 0;
  int rows = 0;
  CellRect caption;
  CellRect closeBox;
  std::array<CellRect, 5> controls;  // as dlgCustomTagsLayout().controls, in tab order

  // The control of that name; throws invalidCallError() for another name.
  const CellRect& control(StringView name) const;
  // A width in twips as cells across.
  int across(std::int32_t twips) const;
};

// Nothing when the terminal is smaller than kSmallestTerminalColumns × kSmallestTerminalRows.
std::optional<TerminalDialogLayout> layOutOnTerminal(int columns, int rows);

}  // namespace scrivlet::standin
