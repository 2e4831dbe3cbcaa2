#pragma once
// Whether lines above a method's own line begin its declaration: one or more template heads
// and their requires clauses, and then only words of the declaration's head (specifiers,
// macros, attributes, the return type), no parameter list and nothing that ends a
// declaration; a template head, a requires clause or a type's template arguments may still
// be open at the text's end, so that the line below goes on with them. The text is those
// lines as the editor holds them, line breaks and comments included.
//   leadsIntoDeclaration(u"template <typename T>") == true
//   leadsIntoDeclaration(u"template<class T>\r\ntemplate<class U>") == true
//   leadsIntoDeclaration(u"template <>") == true
//   leadsIntoDeclaration(u"template<typename It,\r\n         typename Cmp>\r\n  constexpr\r\n  void") == true
//   leadsIntoDeclaration(u"template<typename D> EIGEN_DEVICE_FUNC") == true
//   leadsIntoDeclaration(u"template<class T>\r\n  requires integral<T> || (sizeof(T) > 8)") == true
//   leadsIntoDeclaration(u"template<typename It,") == true (the head goes on below)
//   leadsIntoDeclaration(u"template<class C>\r\n  typename enable_if<is_char<C>::value,") == true
//   leadsIntoDeclaration(u"template<class T>\r\nvoid f(T a,") == false (a parameter list)
//   leadsIntoDeclaration(u"template<class T> struct S;") == false
//   leadsIntoDeclaration(u"inline") == false (no template head first)

#include "core/text.h"

namespace scrivlet {

bool leadsIntoDeclaration(StringView text);

}  // namespace scrivlet
