#include "platform/terminal/terminal_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace scrivlet::standin {
namespace {

using ::testing::ElementsAreArray;

// The cells as "shown/cells@at+length" each, for a readable failure.
std::vector<std::string> described(const std::vector<ShownCharacter>& characters) {
  std::vector<std::string> all;
  for (const auto& each : characters) {
    all.push_back("U+" + std::to_string(static_cast<std::uint32_t>(each.shown)) + "/" +
                  std::to_string(each.cells) + "@" + std::to_string(each.at) + "+" +
                  std::to_string(each.length));
  }
  return all;
}

class TerminalText : public ::testing::Test {
 protected:
  // Cells are counted as in the UTF-8 locale a person's terminal has.
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

TEST_F(TerminalText, EachCharacterTakesItsCellsAndNothingSteersTheTerminal) {
  struct Row {
    const char* what;
    String text;
    std::vector<ShownCharacter> shown;
  } rows[] = {
      {"letters", u"ab", {{U'a', 1, 0, 1}, {U'b', 1, 1, 1}}},
      {"a tab, a line break, escape, DEL and NUL as their pictures",
       String(u"\t\r\n\x1B\x7F") + u'\0',
       {{0x2409, 1, 0, 1},
        {0x240D, 1, 1, 1},
        {0x240A, 1, 2, 1},
        {0x241B, 1, 3, 1},
        {0x2421, 1, 4, 1},
        {0x2400, 1, 5, 1}}},
      {"wide and narrow", u"中é", {{U'中', 2, 0, 1}, {U'é', 1, 1, 1}}},
      {"a surrogate pair is one character",
       u"x\U0001F600y",
       {{U'x', 1, 0, 1}, {0x1F600, 2, 1, 2}, {U'y', 1, 3, 1}}},
      {"a combining accent takes no cell", u"e\u0301", {{U'e', 1, 0, 1}, {0x301, 0, 1, 1}}},
      {"a lone surrogate and a C1 control cannot be shown",
       String(1, char16_t(0xD800)) + u"\u0085",
       {{0xFFFD, 1, 0, 1}, {0xFFFD, 1, 1, 1}}},
      {"nothing", u"", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_THAT(described(shownCharacters(row.text)), ElementsAreArray(described(row.shown)));
  }
  EXPECT_EQ(cellsOf(shownCharacters(u"a中\U0001F600\u0301")), 5);
}

TEST_F(TerminalText, ASurrogatePairIsOneCharacterToStepOver) {
  const String text = u"a\U0001F600b";
  struct Row {
    std::size_t at, before, after;
  } rows[] = {{0, 0, 1}, {1, 0, 3}, {3, 1, 4}, {4, 3, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at);
    EXPECT_EQ(characterBefore(text, row.at), row.before);
    EXPECT_EQ(characterAfter(text, row.at), row.after);
  }
  const String lone = String(1, char16_t(0xDC00)) + u"x";
  EXPECT_EQ(characterAfter(lone, 0), 1u) << "a lone surrogate is a character of its own";
  EXPECT_EQ(characterBefore(lone, 1), 0u);
  EXPECT_EQ(utf16Of(U'\U0001F600'), u"\U0001F600");
  EXPECT_EQ(utf16Of(U'\U0010FFFF'), u"\U0010FFFF");
  EXPECT_EQ(utf16Of(U'é'), u"é");
}

TEST_F(TerminalText, LinesBreakAtEveryKindOfLineBreak) {
  EXPECT_THAT(shownLines(u"/*\r\n*/\rx\ny\r\n"), ElementsAreArray<String>({u"/*", u"*/", u"x", u"y", u""}));
  EXPECT_THAT(shownLines(u"\n\r"), ElementsAreArray<String>({u"", u"", u""}));
  EXPECT_THAT(shownLines(u""), ElementsAreArray<String>({u""}));
}

TEST_F(TerminalText, WrappingBreaksAtBlanksElseInsideAWord) {
  struct Row {
    String line;
    int cells;
    std::vector<String> lines;
  } rows[] = {
      {u"press Esc to close", 10, {u"press Esc", u"to close"}},
      {u"press Esc to close", 18, {u"press Esc to close"}},
      {u"abcde fgh", 5, {u"abcde", u"fgh"}},
      {u"[..\\Microsoft\\Bin] directory", 12, {u"[..\\Microsof", u"t\\Bin]", u"directory"}},
      {u"中中中", 5, {u"中中", u"中"}},
      {u"中", 1, {u"中"}},
      {u"", 8, {u""}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.line) + " in " + std::to_string(row.cells));
    EXPECT_THAT(wrapped(row.line, row.cells), ElementsAreArray(row.lines));
  }
}

}  // namespace
}  // namespace scrivlet::standin
