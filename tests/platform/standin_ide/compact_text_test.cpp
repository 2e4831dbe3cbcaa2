#include "platform/standin_ide/compact_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace scrivlet::standin {
namespace {

// Units from first to first + count.
String unitsFrom(char16_t first, std::size_t count) {
  String units;
  for (std::size_t i = 0; i < count; ++i) units += static_cast<char16_t>(first + i);
  return units;
}

// Edits made to a text and to a String alike leave the same units, one byte each while 128
// kinds of unit beyond ASCII at most have come in (gone again or not); widening within
// the room reserved keeps the buffer.
TEST(CompactText, EditsKeepTheUnitsNarrowUpTo128KindsBeyondAscii) {
  struct Step {
    const char* name;
    std::size_t at;
    std::size_t count;
    String units;
    bool wide;
  } steps[] = {
      {"ASCII appended", 0, 0, u"int a;\r\n", false},
      {"Latin-1, a CJK unit and a pair inserted", 4, 0, u"\u00E9\u00FF\u4E2D\U0001F600", false},
      {"erased", 1, 2, u"", false},
      {"123 kinds more, 128 in all", 2, 1, unitsFrom(0x0100, 123), false},
      {"the same kinds again", 0, 0, u"\u00E9\U0001F600\u0100", false},
      {"a 129th kind", 7, 0, u"\u017B", true},
      {"narrow units into a wide text", 0, 0, u"caf\u00E9", true},
      {"all replaced", 0, 142, u"x", true},
  };
  CompactText text;
  text.reserve(256);
  const auto* buffer = text.data();
  String expected;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    text.replace(step.at, step.count, step.units);
    expected.replace(step.at, step.count, step.units);
    EXPECT_EQ(text.copy(0, text.size()), expected);
    EXPECT_EQ(text.wide(), step.wide);
    EXPECT_EQ(text.data(), buffer);
  }
}

// Units of one narrow text put into another, each with its own table, are the same units.
TEST(CompactText, UnitsOfAnotherNarrowTextKeepWhatTheyAre) {
  CompactText pi;
  pi.append(u"\u03C0 = 3.14\u2026");
  CompactText text;
  text.append(u"\u00E9t\u00E9 ");
  text.insert(4, pi);
  text.append(pi.view().substr(0, 1));
  EXPECT_FALSE(text.wide());
  EXPECT_EQ(text.copy(0, text.size()), u"\u00E9t\u00E9 \u03C0 = 3.14\u2026\u03C0");
  EXPECT_TRUE(text.view().substr(4, 9) == pi);
  EXPECT_EQ(text.view().find(u'\u03C0'), 4u);
  EXPECT_EQ(text.view().rfind(u'\u03C0'), 13u);
  EXPECT_EQ(text.view().count(u'\u00E9'), 2u);
  EXPECT_FALSE(text.view().substr(0, 1) == pi.view().substr(0, 1));
}

// A text larger than its room moves to a larger buffer in its width; one that widens there
// carries every unit over.
TEST(CompactText, GrowsBeyondItsRoomInEitherWidth) {
  String expected;
  CompactText text;
  text.reserve(3);
  for (int i = 0; i < 2000; ++i) {
    // A new kind beyond ASCII each time from 1000 on: the 129th, at 1128, widens the text.
    const auto unit = i < 1000 ? static_cast<char16_t>(u'a' + i % 26) : static_cast<char16_t>(0x0100 + i - 1000);
    text.append(String(1, unit));
    expected += unit;
    ASSERT_EQ(text.wide(), i >= 1128) << i;
  }
  EXPECT_EQ(text.copy(0, text.size()), expected);
  EXPECT_GE(text.capacity(), text.size());
  CompactText moved = std::move(text);
  EXPECT_TRUE(moved.view() == expected);
  EXPECT_EQ(text.size(), 0u);
}

// A text widened in place from the end, every unit of a full buffer read before its bytes
// are written over.
TEST(CompactText, WidensInPlaceAFullBuffer) {
  String expected;
  for (int i = 0; i < 300; ++i) expected += static_cast<char16_t>(i % 2 ? u'a' + i % 26 : 0x0400 + i / 2 % 128);
  CompactText text;
  text.reserve(expected.size());
  text.append(expected);
  ASSERT_FALSE(text.wide());
  text.widen();
  EXPECT_TRUE(text.wide());
  EXPECT_EQ(text.copy(0, text.size()), expected);
}

// Looking for a unit finds it, in either width, and never a unit that only shares its low
// byte or its high byte with it.
TEST(CompactText, ViewsOfEitherWidthFindTheSameUnits) {
  const String units = u"a\r\n\u00E9\u000A\u0D0Ab\n\u010A\n";
  CompactText narrow;
  narrow.append(u"a\r\n\u00E9\nb\n\u0D0A\n");
  CompactText wide;
  wide.append(units);
  struct Row {
    const char* name;
    CompactView text;
    StringView same;
  } rows[] = {
      {"narrow", narrow.view(), u"a\r\n\u00E9\nb\n\u0D0A\n"},
      {"wide", wide.view(), units},
      {"wide, from a String", CompactView(units), units},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char16_t unit : {u'\n', u'\r', u'\u00E9', u'\u010A', u'\u0D0A', u'\u0080', u'\u0081', u'z'}) {
      SCOPED_TRACE(static_cast<int>(unit));
      for (std::size_t from = 0; from <= row.same.size() + 1; ++from) {
        EXPECT_EQ(row.text.find(unit, from), row.same.find(unit, from));
        EXPECT_EQ(row.text.rfind(unit, from), row.same.rfind(unit, from));
        const auto rest = row.same.substr(std::min(from, row.same.size()));
        EXPECT_EQ(row.text.substr(from).count(unit), static_cast<std::size_t>(std::count(rest.begin(), rest.end(), unit)));
      }
    }
    EXPECT_TRUE(row.text == row.same);
    EXPECT_TRUE(row.text.substr(1, 3) == row.same.substr(1, 3));
    EXPECT_FALSE(row.text == row.same.substr(1));
  }
  // The same units are equal in both widths, and a unit differs from one of its low byte.
  EXPECT_TRUE(narrow.view().substr(0, 4) == wide.view().substr(0, 4));
  EXPECT_FALSE(narrow.view().substr(4, 1) == CompactView(u"\u010A"));
  EXPECT_FALSE(narrow.view().substr(7, 1) == CompactView(u"\u0080"));
}

}  // namespace
}  // namespace scrivlet::standin
