#pragma once
// What the stand-in IDE prints goes to a terminal: messages about the user's input (file
// names, script lines, arguments), the Output window's lines and the message boxes, which
// hold a file's text and tag values. Control characters and bytes that are not UTF-8 are
// written as escapes, so that nothing a file holds can move the cursor, clear the screen or
// garble the message.
//   printable("line\x1B[2J\tx\xFF") == "line\\x1B[2J\\tx\\xFF"
//   printable("caf\xC3\xA9 C:\\IDE") == "caf\xC3\xA9 C:\\IDE"      (UTF-8 and backslashes stay)

#include <string>
#include <string_view>

namespace scrivlet::standin {

std::string printable(std::string_view text);
// The same, appended to `out`.
void appendPrintable(std::string_view text, std::string& out);

}  // namespace scrivlet::standin
