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

// UTF-8 stays whole across the blocks; C1 controls and broken sequences are escaped byte by byte.
TEST(Printable, Utf8StaysAndWhatIsNotTextIsEscaped) {
  const std::string utf8 = "1234567\xC3\xA9" "89abcdef\xE2\x82\xAC";
  EXPECT_EQ(printable(utf8), utf8);
  EXPECT_EQ(printable("12345678\xC2\x9B" "2J"), "12345678\\xC2\\x9B2J");
  EXPECT_EQ(printable("1234567\xC3"), "1234567\\xC3");
  EXPECT_EQ(printable("line\x1B[2J\r\nend"), "line\\x1B[2J\\r\\nend");
  EXPECT_EQ(printable(""), "");
}

}  // namespace
}  // namespace scrivlet::standin
