#pragma once
// What the stand-in IDE prints goes to a terminal: messages about the user's input (file
// names, script lines, arguments), the Output window's lines and the message boxes, which
// hold a file's text and tag values. Control characters and bytes that are not UTF-8 are
// written as escapes, so that nothing a file holds can move the cursor, clear the screen or
// garble the message; so are the characters that show nothing but turn or hide the text
// around them (bidirectional overrides and marks, zero-width characters, U+2028, U+2029).
//   printable("line\x1B[2J\tx\xFF") == "line\\x1B[2J\\tx\\xFF"
//   printable("a\xE2\x80\xAEb\xE2\x80\x8B") == "a\\u202Eb\\u200B"
//   printable("caf\xC3\xA9 C:\\IDE") == "caf\xC3\xA9 C:\\IDE"      (UTF-8 and backslashes stay)
// printableLines keeps the CR LF breaks of a text of lines (a preview) as they are.

#include <string>
#include <string_view>

#include "core/text.h"

namespace scrivlet::standin {

std::string printable(std::string_view text);
// The same, appended to `out`.
void appendPrintable(std::string_view text, std::string& out);
// The same for a text in UTF-16, as printable(toUtf8(text)) gives it: printable ASCII goes
// straight to `out`, only what follows the first other unit through UTF-8 in `utf8` (a
// buffer that the caller reuses).
//   appendPrintable(u"Method: f()\u001B", out, utf8) appends "Method: f()\\x1B"
void appendPrintable(StringView text, std::string& out, std::string& utf8);
std::string printableLines(std::string_view text);

}  // namespace scrivlet::standin
