#pragma once
// Under the exact reader, the lines just above the caret's that begin the declaration going
// on there (leadsIntoDeclaration): its template heads on lines of their own, and what stands
// between them and the caret's line. The header goes above them, and the reader reads them
// with the rest. At most 26 lines up are looked at; a blank line, a preprocessor line or one
// holding ";", "{" or "}" ends the look.
//   lines "template <typename T>" "T max(const T& a, const T& b);", at line 1:
//     {1, u"template <typename T>\r\n"}
//   lines "template<class T>" "template<class U>" "void A<T>::f(U u) {", at line 2: 2 lines
//   lines "template<class T>" "  constexpr" "  void" "  f(T a) {", at line 3: 3 lines
//   lines "int a;" "void f();", at line 1: {0, u""}
// The lines are joined as the extraction joins those below: each without the blanks around
// it (its CR LF kept), one blank between them.

#include <cstddef>

#include "core/text.h"
#include "documenting/line_source.h"

namespace scrivlet {

struct DeclarationLead {
  std::size_t lines = 0;
  String text;
};

DeclarationLead declarationLeadAbove(const LineSource& lineText, std::size_t line);

}  // namespace scrivlet
