#pragma once
// Whether the Scrivlet command, its caret at the start of a line, would find a method there
// and so type a header: the lines it reads are joined as its extraction joins them through
// the IDE's selection (the caret's line, then two characters to the right and the line
// there, or under the exact reader the lines below one by one, within 27 lines), and read by
// the same reader, with no trace line and nothing asked of the IDE. The tags are not looked
// at: a tag missing from the set still types nothing.
//   lines "int a;" "" "int f(int x);": typesHeaderAt(lines, 1, false) == true (the blank
//     line joins the one below), typesHeaderAt(lines, 0, false) == false (no ")")
//   lines "// c" "int f(int x);": false at line 0 under either reader
//   lines "void f(int);": false under the heuristic (a parameter without a name fails the
//     command), true under the exact reader
// Under the exact reader the template lines above `line` are read too (declarationLeadAbove).

#include <cstddef>

#include "documenting/line_source.h"

namespace scrivlet {

bool typesHeaderAt(const LineSource& lineText, std::size_t line, bool exact);

}  // namespace scrivlet
