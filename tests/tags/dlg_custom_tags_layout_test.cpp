/*
 * Pins the window and control geometry that the dialog is built from. One test covers the window's
 * own properties, another walks the controls in order, and the last asks for a name that does not
 * exist.
 */
#include "tags/dlg_custom_tags_layout.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace scrivlet {
namespace {

TEST(DlgCustomTagsLayout, Window) {
  const auto& layout = dlgCustomTagsLayout();
  EXPECT_EQ(layout.caption, u"Customize Doc Tags");
  EXPECT_EQ(layout.clientWidth, 6585);
  EXPECT_EQ(layout.clientHeight, 3795);
  EXPECT_TRUE(layout.toolWindow);
  EXPECT_FALSE(layout.resizable);
  EXPECT_TRUE(layout.closeBox);
  EXPECT_FALSE(layout.minimizeBox);
  EXPECT_FALSE(layout.maximizeBox);
  EXPECT_FALSE(layout.showInTaskbar);
  EXPECT_EQ(layout.listColumnHeader, u"Tag");
  EXPECT_EQ(layout.previewFont.name, u"Courier");
  EXPECT_EQ(layout.previewFont.points, 9.75);
  EXPECT_FALSE(layout.previewFont.bold);
  EXPECT_FALSE(layout.previewFont.italic);
}

// The order of the rows matters: each row's position is also the expected tabIndex, so OKButton is
// 0 and rtbPrev is 4.
TEST(DlgCustomTagsLayout, ControlsInTabOrder) {
  struct Row {
    StringView name;
    DlgControlKind kind;
    std::int32_t left, top, width, height;
    StringView text;
  } rows[] = {
      {u"OKButton", DlgControlKind::CommandButton, 30, 3375, 1350, 375, u"OK"},
      {u"CancelButton", DlgControlKind::CommandButton, 1380, 3375, 1350, 375, u"Cancel"},
      {u"lvTags", DlgControlKind::ListView, 30, 15, 2700, 2925, u""},
      {u"txtVal", DlgControlKind::TextBox, 30, 2970, 2700, 375, u""},
      {u"rtbPrev", DlgControlKind::RichTextBox, 2760, 15, 3765, 3735, u""},
  };
  const auto& layout = dlgCustomTagsLayout();
  // Stops here when the counts differ, since the loop indexes both lists with the same position.
  ASSERT_EQ(layout.controls.size(), std::size(rows));
  for (std::size_t at = 0; at < std::size(rows); ++at) {
    const auto& row = rows[at];
    const auto& control = layout.controls[at];
    SCOPED_TRACE(toUtf8(row.name));
    EXPECT_EQ(control.name, row.name);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.left, row.left);
    EXPECT_EQ(control.top, row.top);
    EXPECT_EQ(control.width, row.width);
    EXPECT_EQ(control.height, row.height);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(control.tabIndex, static_cast<std::int32_t>(at));
    EXPECT_FALSE(control.defaultButton);
    EXPECT_FALSE(control.cancelButton);
    // No control may reach past the client area. For rtbPrev the right edge is 2760 + 3765 = 6525
    // of 6585, and the bottom is 15 + 3735 = 3750 of 3795.
    EXPECT_LE(control.left + control.width, layout.clientWidth);
    EXPECT_LE(control.top + control.height, layout.clientHeight);
    // Compares addresses, so the lookup by name must return the entry in the list itself and not a
    // copy.
    EXPECT_EQ(&layout.control(row.name), &control);
  }
}

TEST(DlgCustomTagsLayout, AskingForAnotherControlIsAnError) {
  EXPECT_THROW(dlgCustomTagsLayout().control(u"Form"), Error);
}

}  // namespace
}  // namespace scrivlet
