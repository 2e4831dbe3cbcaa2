#include "platform/standin_ide/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet::standin {
namespace {

// Printable ASCII is taken eight bytes at a time: a byte that must be escaped, at any place
// of a block or of the bytes after the last whole block, is caught there, and the printable
// bytes at the edges of the range (' ', '~') around it stay as they are.
TEST(Printable, AnyByteToEscapeIsCaughtWhereverItStands) {
  const struct {
    char byte;
    std::string shown;
  } escapes[] = {{'\0', "\\x00"}, {'\t', "\\t"}, {'\x1F', "\\x1F"},
                 {'\x7F', "\\x7F"}, {'\x80', "\\x80"}, {'\xFF', "\\xFF"}};
  for (const auto& escape : escapes) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        SCOPED_TRACE(escape.shown + " at " + std::to_string(at) + " of " + std::to_string(length));
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += i % 2 == 0 ? ' ' : '~';
        std::string expected = text.substr(0, at) + escape.shown + text.substr(at + 1);
        text[at] = escape.byte;
        std::string out = "> ";
        appendPrintable(text, out);
        EXPECT_EQ(out, "> " + expected);
      }
    }
  }
}

// From UTF-16, what printable makes of the line's UTF-8: with the first unit to escape or
// beyond ASCII at any place, a buffer of an earlier line's bytes reused.
TEST(Printable, Utf16GivesWhatItsUtf8Gives) {
  std::string utf8 = "an earlier line's \xFF";
  for (const String other : {u"\u0000", u"\t", u"\u007F", u"\u00E9", u"\u009B", u"\u202E", u"\U0001F600",
                             u"\xD800", u"\u20AC\u001B"}) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        String text(length, u'~');
        text.insert(at, other);
        SCOPED_TRACE(printable(toUtf8(text)));
        std::string out = "> ";
        appendPrintable(text, out, utf8);
        EXPECT_EQ(out, "> " + printable(toUtf8(text)));
      }
    }
  }
}

// UTF-8 stays whole across the blocks; C1 controls and broken sequences are escaped byte by byte.
TEST(Printable, Utf8StaysAndWhatIsNotTextIsEscaped) {
  const std::string utf8 = "1234567\xC3\xA9" "89abcdef\xE2\x82\xAC";
  EXPECT_EQ(printable(utf8), utf8);
  EXPECT_EQ(printable("12345678\xC2\x9B" "2J"), "12345678\\xC2\\x9B2J");
  EXPECT_EQ(printable("1234567\xC3"), "1234567\\xC3");
  EXPECT_EQ(printable("line\x1B[2J\r\nend"), "line\\x1B[2J\\r\\nend");
  EXPECT_EQ(printable(""), "");
}

// What shows nothing but turns or hides the text around it is escaped as the character it
// is; the letters beside those ranges stay.
TEST(Printable, BidirectionalAndZeroWidthCharactersAreEscaped) {
  const struct {
    const char* utf8;
    const char* shown;
  } rows[] = {
      {"\xE2\x80\xAE", "\\u202E"},  // right-to-left override
      {"\xE2\x80\xAA", "\\u202A"},  // left-to-right embedding
      {"\xE2\x81\xA6", "\\u2066"},  // left-to-right isolate
      {"\xE2\x81\xA9", "\\u2069"},  // pop directional isolate
      {"\xE2\x80\x8F", "\\u200F"},  // right-to-left mark
      {"\xD8\x9C", "\\u061C"},      // Arabic letter mark
      {"\xE2\x80\x8B", "\\u200B"},  // zero width space
      {"\xE2\x80\x8D", "\\u200D"},  // zero width joiner
      {"\xE2\x81\xA0", "\\u2060"},  // word joiner
      {"\xEF\xBB\xBF", "\\uFEFF"},  // zero width no-break space
      {"\xE1\xA0\x8E", "\\u180E"},  // Mongolian vowel separator
      {"\xE2\x80\xA8", "\\u2028"},  // line separator
      {"\xE2\x80\xA9", "\\u2029"},  // paragraph separator
      {"\xE2\x80\x8A", "\xE2\x80\x8A"},  // hair space: shown, it has a width
      {"\xE2\x80\xAF", "\xE2\x80\xAF"},  // narrow no-break space
      {"\xE2\x81\xAA", "\xE2\x81\xAA"},  // inhibit symmetric swapping: no direction
      {"\xD8\x9B", "\xD8\x9B"},      // Arabic semicolon
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    EXPECT_EQ(printable(std::string("12345678") + row.utf8 + "x"), std::string("12345678") + row.shown + "x");
  }
}

// A preview's lines keep their CR LF breaks; a CR or an LF alone is escaped.
TEST(Printable, PrintableLinesKeepTheirBreaks) {
  EXPECT_EQ(printableLines("/*\r\n@p\x1B[2J \r\n\r\n\xE2\x80\xAE\rx\ny\r\n"),
            "/*\r\n@p\\x1B[2J \r\n\r\n\\u202E\\rx\\ny\r\n");
  EXPECT_EQ(printableLines(""), "");
}

}  // namespace
}  // namespace scrivlet::standin
