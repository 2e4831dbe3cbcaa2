#pragma once
// Windows-1252, the code page of text files on a US Windows system: one table, read one
// way and written two ways. Every byte stands for one character; the five bytes the code
// page leaves unassigned stand for the C1 controls U+0081, U+008D, U+008F, U+0090 and
// U+009D, as Windows' own conversion has them, so that any bytes read come back unchanged.
//   fromWindows1252("caf\xE9 \x80 \x81") == u"caf\u00E9 \u20AC \u0081"
//   windows1252Byte(u'\u20AC') == '\x80'; windows1252Byte(u'\u4E00') == std::nullopt
//   std::string bytes = "> ";
//   appendWindows1252(u"caf\u00E9 \u20AC \u4E00", bytes);
//   bytes == "> caf\xE9 \x80 ?"   (as the Scripting Runtime writes it: '?' for what it cannot hold)

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace scrivlet::standin {

String fromWindows1252(std::string_view bytes);
// The character that one byte stands for.
char16_t windows1252Char(unsigned char byte);

// The byte that stands for `c`, or nothing when the code page has none (a surrogate among them).
std::optional<char> windows1252Byte(char16_t c);

// `text` at the end of `bytes`, one '?' for each UTF-16 unit the code page cannot hold, as
// Windows' own conversion writes it: a character beyond U+FFFF, a surrogate pair, is "??".
// A buffer used again grows no more once it holds the longest text.
void appendWindows1252(StringView text, std::string& bytes);

}  // namespace scrivlet::standin
