/*
 * Checks how the dialog's controls are laid out in terminal cells, first as rules over a whole
 * range of terminal sizes and then as exact rectangles at 80 x 24. The sweep takes each control's
 * least size from one table and tests room, bounds, overlap and relative order at every size. The
 * second test also covers the refusals: an unknown control name throws, and a terminal under
 * either minimum gets no layout.
 */
#include "platform/terminal/terminal_dialog_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "platform/terminal/terminal_text.h"
#include "tags/dlg_custom_tags_layout.h"

namespace scrivlet::standin {
namespace {

int cells(StringView text) { return cellsOf(shownCharacters(text)); }

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap: at 80 x 24
// OKButton ends at column 17 and CancelButton starts there, and 17 < 17 is false.
bool overlap(const CellRect& a, const CellRect& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

std::string described(const CellRect& rect) {
  return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
         std::to_string(rect.width) + ", " + std::to_string(rect.height) + "}";
}

// What each control must be able to show, as the terminal view draws it.
struct Room {
  StringView control;
  int columns;
  int rows;
};

// Widths are measured from the text as shown, so they follow the labels: OKButton needs 6 cells
// for its focused form plus 1 for the gap, 7 in all.
const Room kRooms[] = {
    {u"lvTags", 2 + cells(u"DocStart"), 2 + 1 + 6},  // frame, "Tag" header, the six tags
    {u"txtVal", 2 + 1, 1},                           // its brackets around a cell
    {u"OKButton", cells(u"[>OK<]") + 1, 1},          // focused, and the gap to its neighbour
    {u"CancelButton", cells(u"[>Cancel<]") + 1, 1},
    {u"rtbPrev", 2 + cells(u"bool func(int nF, int nS);"), 2 + 3},  // frame, the empty preview
};

TEST(TerminalDialogLayout, FromTheSmallestTerminalUpEveryControlHasItsRoomAndItsPlace) {
  const auto& layout = dlgCustomTagsLayout();
  for (int columns = kSmallestTerminalColumns; columns <= 240; ++columns) {
    for (int rows = kSmallestTerminalRows; rows <= 90; ++rows) {
      const auto cellsOn = layOutOnTerminal(columns, rows);
      // An assertion, not an expectation: the lines below dereference the result, and the sweep
      // stops at the first bad size.
      ASSERT_TRUE(cellsOn) << columns << " x " << rows;
      // Row 0 is left to the close box, so controls start at row 1. At 80 x 24 this is {0, 1, 80,
      // 23}, whose bottom is 24.
      const CellRect client{0, 1, columns, rows - 1};
      for (const auto& room : kRooms) {
        const auto& rect = cellsOn->control(room.control);
        ASSERT_TRUE(rect.width >= room.columns && rect.height >= room.rows)
            << toUtf8(room.control) << " " << described(rect) << " on " << columns << " x " << rows;
        ASSERT_TRUE(rect.left >= client.left && rect.top >= client.top && rect.right() <= client.right() &&
                    rect.bottom() <= client.bottom())
            << toUtf8(room.control) << " " << described(rect) << " on " << columns << " x " << rows;
      }
      // Starting b after a tests each pair once. The names in the message rely on both control
      // lists having the same order.
      for (std::size_t a = 0; a < layout.controls.size(); ++a) {
        for (std::size_t b = a + 1; b < layout.controls.size(); ++b) {
          ASSERT_FALSE(overlap(cellsOn->controls[a], cellsOn->controls[b]))
              << toUtf8(layout.controls[a].name) << " and " << toUtf8(layout.controls[b].name) << " on "
              << columns << " x " << rows;
        }
      }
      const auto& list = cellsOn->control(u"lvTags");
      const auto& val = cellsOn->control(u"txtVal");
      const auto& ok = cellsOn->control(u"OKButton");
      const auto& cancel = cellsOn->control(u"CancelButton");
      const auto& preview = cellsOn->control(u"rtbPrev");
      // Touching is allowed, hence <=: at 80 x 24 the list ends at row 19, where txtVal begins.
      ASSERT_TRUE(list.bottom() <= val.top && val.bottom() <= ok.top && ok.top == cancel.top &&
                  ok.right() <= cancel.left && cancel.right() <= preview.left && list.right() <= preview.left)
          << "the left column, the buttons under it, the preview beside it, on " << columns << " x " << rows;
      ASSERT_TRUE(cellsOn->closeBox.right() == columns && cellsOn->closeBox.top == 0);
    }
  }
}

TEST(TerminalDialogLayout, AStandardTerminalAndTheSmallestOnes) {
  const auto standard = layOutOnTerminal(80, 24);
  ASSERT_TRUE(standard);
  struct Row {
    StringView control;
    CellRect cells;
  } rows[] = {
      {u"lvTags", {0, 1, 33, 18}},        {u"txtVal", {0, 19, 33, 2}},   {u"OKButton", {0, 21, 17, 3}},
      {u"CancelButton", {17, 21, 16, 3}}, {u"rtbPrev", {34, 1, 45, 23}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.control));
    // Comparing the text form makes a failure print all four numbers of both rectangles.
    EXPECT_EQ(described(standard->control(row.control)), described(row.cells));
  }
  EXPECT_EQ(described(standard->closeBox), described({77, 0, 3, 1}));
  EXPECT_EQ(standard->across(2645), 32);
  EXPECT_THROW(standard->control(u"Form"), Error);

  EXPECT_TRUE(layOutOnTerminal(kSmallestTerminalColumns, kSmallestTerminalRows));
  // Ample space in one direction does not make up for one cell too few in the other.
  EXPECT_FALSE(layOutOnTerminal(kSmallestTerminalColumns - 1, 200));
  EXPECT_FALSE(layOutOnTerminal(500, kSmallestTerminalRows - 1));
  EXPECT_FALSE(layOutOnTerminal(0, 0));
}

}  // namespace
}  // namespace scrivlet::standin
