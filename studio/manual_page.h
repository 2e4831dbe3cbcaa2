#pragma once
// The manual page studio(1) in roff, made of studio's help (studio/cli/help.h) at the build, so
// that it says what --help says: the usages are its synopsis, the description its
// description, each section of the help a section of the page (its note a paragraph, its
// items tagged paragraphs), the closing its SEE ALSO.
//   manualPage(readHelp(helpText()), "1.1.0", "2027-01-03") holds the line
//   ".TH STUDIO 1 2027-01-03 \"Scrivlet 1.1.0\" \"User Commands\"\n"

#include <string>
#include <string_view>

#include "studio/cli/help.h"

namespace scrivlet::studio {

std::string manualPage(const Help& help, std::string_view version, std::string_view date);

}  // namespace scrivlet::studio
