#include "core/text.h"

#include <gtest/gtest.h>


namespace scrivlet {
namespace {

TEST(Text, InstrIsOneBasedAndZeroWhenAbsent) {
  struct Row {
    String haystack, needle;
    int start, expected;
  } rows[] = {
      {u"abcb", u"b", 1, 2}, {u"abcb", u"b", 3, 4}, {u"abc", u"x", 1, 0},   {u"", u"a", 1, 0},
      {u"abc", u"", 1, 1},   {u"abc", u"", 4, 4},   {u"abc", u"", 5, 0},    {u"abc", u"c", 9, 0},
      {u"aXbxc", u"x", 1, 4}, {u"ab", u"abc", 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.haystack) + " / " + toUtf8(row.needle));
    EXPECT_EQ(instr(row.haystack, row.needle, row.start), row.expected);
  }
  EXPECT_EQ(instrCaseless(u"aXbxc", u"x"), 2);
  EXPECT_EQ(instrCaseless(u"\u00C9t\u00E9", u"\u00E9"), 1);
}

TEST(Text, TrimmingRemovesBlanksOnly) {
  EXPECT_EQ(trimBlanks(u"  \ta \r\n  "), u"\ta \r\n");
  EXPECT_EQ(trimBlanks(u"   "), u"");
  EXPECT_EQ(trimBlanks(u""), u"");
  EXPECT_EQ(trimLeftBlanks(u"  a  "), u"a  ");
}

TEST(Text, ReplaceAllScansLeftToRightWithoutOverlap) {
  EXPECT_EQ(replaceAll(u"aaa", u"aa", u"b"), u"ba");
  EXPECT_EQ(replaceAll(u"a\r\nb\r\n", u"\r\n", u""), u"ab");
  EXPECT_EQ(replaceAll(u"a\rb\n", u"\r\n", u""), u"a\rb\n");
  EXPECT_EQ(replaceAll(u"abc", u"", u"x"), u"abc");
}

// In place, each does what its copying twin does, on the texts that tell them apart.
TEST(Text, TrimmingAndErasingInPlaceGiveWhatTheirCopiesGive) {
  for (const String text : {u"", u"   ", u"  \ta \r\n  ", u"a", u" a b ", u"\r\n", u"\r\r\n\n",
                            u"a\r\nb\r\n", u"\r\n\r\nx\r", u"aaa"}) {
    SCOPED_TRACE(toUtf8(text));
    String trimmed = text;
    trimBlanksInPlace(trimmed);
    EXPECT_EQ(trimmed, trimBlanks(text));
    for (const StringView piece : {u"\r\n", u"aa", u"a", u""}) {
      String erased = text;
      eraseAll(erased, piece);
      EXPECT_EQ(erased, replaceAll(text, piece, u""));
    }
  }
  String line = u"k\r\n: a\r\nb";
  eraseAll(line, u"\r\n", 3);
  EXPECT_EQ(line, u"k\r\n: ab");
  eraseAll(line, u"\r\n", 99);
  EXPECT_EQ(line, u"k\r\n: ab");
}

TEST(Text, FoldCaseMatchesCapitalsBeyondAscii) {
  EXPECT_EQ(foldCase(u"Param"), foldCase(u"pARAM"));
  EXPECT_EQ(foldCase(u"\u00C4\u0416\u0391"), u"\u00E4\u0436\u03B1");
  EXPECT_EQ(foldCase(u"\u00D7"), u"\u00D7");
}

TEST(Text, Utf8RoundTripsAndReplacesWhatIsInvalid) {
  const String text = u"a\u00E9\u20AC\U0001F600";
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  struct Row {
    std::string bytes;
    String expected;
  } rows[] = {
      {"\xFF", u"\uFFFD"},                // never a lead byte
      {"a\xC3", u"a\uFFFD"},              // cut short at the end
      {"\xC3(", u"\uFFFD("},              // continuation missing
      {"\xC0\xAF", u"\uFFFD\uFFFD"},      // overlong
      {"\xED\xA0\x80", u"\uFFFD"},        // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},    // beyond U+10FFFF
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(fromUtf8(row.bytes), row.expected);
  }
  EXPECT_EQ(toUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The encoders take ASCII eight units at a time: a unit beyond it at any place of a block
// or of the units after the last whole block, with any of the bits above ASCII set, ends
// the run there.
TEST(Text, Utf8OfAsciiRunsEndsAtTheFirstUnitBeyondAscii) {
  const struct {
    char16_t unit;
    std::string bytes;
  } beyond[] = {{u'\u0080', "\xC2\x80"}, {u'\u00E9', "\xC3\xA9"}, {u'\u0100', "\xC4\x80"}, {u'\uFF00', "\xEF\xBC\x80"}};
  for (const auto& other : beyond) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        SCOPED_TRACE(other.bytes + " at " + std::to_string(at) + " of " + std::to_string(length));
        String text(length, u'\x7F');
        text[at] = other.unit;
        const std::string ascii(at, '\x7F');
        std::string out = "> ";
        EXPECT_EQ(appendLeadingAscii(text, out), at);
        EXPECT_EQ(out, "> " + ascii);
        EXPECT_EQ(toUtf8(text), ascii + other.bytes + std::string(length - at - 1, '\x7F'));
      }
    }
  }
}

// The Output window converts each line into the same buffer, behind what it holds.
TEST(Text, Utf8AppendsBehindWhatTheBufferHolds) {
  std::string out = "> ";
  appendUtf8(u"caf\u00E9 \U0001F600", out);
  EXPECT_EQ(out, "> caf\xC3\xA9 \xF0\x9F\x98\x80");
  out.clear();
  appendUtf8(String(u"x") + char16_t(0xDC00) + u"y", out);
  EXPECT_EQ(out, "x\xEF\xBF\xBDy");
  appendUtf8(u"", out);
  EXPECT_EQ(out, "x\xEF\xBF\xBDy");
}

TEST(Text, DecimalIsPlain) {
  EXPECT_EQ(decimal(7), u"7");
  EXPECT_EQ(decimal(-32768), u"-32768");
}

}  // namespace
}  // namespace scrivlet
