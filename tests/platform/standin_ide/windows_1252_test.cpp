#include "platform/standin_ide/windows_1252.h"

#include <gtest/gtest.h>

namespace scrivlet::standin {
namespace {

std::string encoded(StringView text) {
  std::string bytes;
  appendWindows1252(text, bytes);
  return bytes;
}

// One table read both ways: every byte is a character and comes back as that byte.
TEST(Windows1252, EveryByteIsACharacterThatComesBackAsIt) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const auto text = fromWindows1252(byte);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(windows1252Byte(text[0]), byte[0]);
    EXPECT_EQ(encoded(text), byte);
  }
  EXPECT_EQ(fromWindows1252("\x80\x81\x8D\x8F\x90\x9D\x9F\xE9"), u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00E9");
}

TEST(Windows1252, TheTraceWritesAQuestionMarkForWhatTheCodePageCannotHold) {
  struct Row {
    String text;
    std::string bytes;
  } rows[] = {
      {u"caf\u00E9 \u20AC", "caf\xE9 \x80"},
      {u"\u4E00", "?"},
      {u"\U0001F600", "??"},            // one for each unit of a surrogate pair, as Windows writes it
      {String(u"\xD800") + u"a", "?a"},  // and for a lone surrogate
      {u"\u0081\u009D", "\x81\x9D"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(encoded(row.text), row.bytes);
  }
  EXPECT_EQ(windows1252Byte(u'\u4E00'), std::nullopt);
  EXPECT_EQ(windows1252Byte(u'\xDC00'), std::nullopt);
}

// The trace encodes each line into the same buffer: a shorter line after a longer one
// leaves nothing of it behind, and what the buffer held before stays in front.
TEST(Windows1252, EncodingAppendsBehindWhatTheBufferHolds) {
  std::string bytes = "> ";
  appendWindows1252(u"caf\u00E9 \U0001F600 \u20AC", bytes);
  EXPECT_EQ(bytes, "> caf\xE9 ?? \x80");
  bytes.clear();
  appendWindows1252(u"\u4E00b", bytes);
  EXPECT_EQ(bytes, "?b");
  appendWindows1252(u"", bytes);
  EXPECT_EQ(bytes, "?b");
}

}  // namespace
}  // namespace scrivlet::standin
