#pragma once
// What studio prints about the user's input (file names, script lines, arguments) goes to
// a terminal: control characters and bytes that are not UTF-8 are written as escapes, so
// that no input can move the cursor, clear the screen or garble the message.
//   printable("line\x1B[2J\tx\xFF") == "line\\x1B[2J\\tx\\xFF"
//   printable("caf\xC3\xA9 C:\\IDE") == "caf\xC3\xA9 C:\\IDE"      (UTF-8 and backslashes stay)

#include <string>
#include <string_view>

namespace scrivlet::studio {

std::string printable(std::string_view text);

}  // namespace scrivlet::studio
