#pragma once
// Whether the Scrivlet command left a document's own lines in place. Lines are the pieces
// of the editor's text between CRLF breaks; a blank line holds only blanks and tabs.
// With c the caret's line and s the first line at or below c that is not blank, it holds
// when `after` equals `before` (nothing typed) or when
//   after = before[1 .. c-1], H, before[s .. end]
// so the blank lines before[c .. s-1] are gone, and H is a header of the empty tags, each
// line with the indentation (the blanks and tabs it starts with) of before[s]:
//   "// Method Description: ", "/*", "Parameter: <name> - N.A. " (any number),
//   "Return Value: <type> - N.A. ", "See also: ", "*/".
//   documentedLinesProblem(u"f(int a);", 1, u"// Method Description: \r\n/*\r\n...f(int a);")
//       == ""                                   (the empty text: it holds)

#include <cstddef>
#include <string>

#include "core/text.h"

namespace scrivlet::testing {

// The empty text when it holds, else what broke and where.
std::string documentedLinesProblem(const String& before, std::size_t caretLine, const String& after);

}  // namespace scrivlet::testing
