/*
 * Converts between bytes and UTF-16 through one 32-entry table: reading indexes it, writing
 * searches it, and bytes outside 0x80..0x9F equal their code points.
 */
#include "platform/standin_ide/windows_1252.h"

namespace scrivlet::standin {
namespace {

// Unicode of the bytes 0x80..0x9F.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};


}  // namespace

String fromWindows1252(std::string_view bytes) {
  String text;
  text.reserve(bytes.size());
  for (const char byte : bytes) text += windows1252Char(static_cast<unsigned char>(byte));
  return text;
}

char16_t windows1252Char(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

std::optional<char> windows1252Byte(char16_t c) {
  // U+0080 to U+009F must go through the table: U+0081 is found at index 1 and gives 0x81, but
  // U+0080 is not there and has no byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

void appendWindows1252(StringView text, std::string& bytes) {
  while (!text.empty()) {
    text.remove_prefix(appendLeadingAscii(text, bytes));
    // The ASCII run may have been the whole rest, and text[0] below needs a unit to read.
    if (text.empty()) return;
    bytes += windows1252Byte(text[0]).value_or('?');
    text.remove_prefix(1);
  }
}

}  // namespace scrivlet::standin
