#pragma once
// Turns the one-line text of a C++ method declaration or definition into its return type
// and its parameter names. A heuristic, not a grammar: the return type is the first word
// before the first "(" ("virtual" removed), a parameter's name is its second word, and a
// list that holds a "<" is walked so that commas inside template arguments stay inside.
// Every step is traced; nothing is caught.
//   CMethodParser p; String s = u"bool func(int nF, int nS);";
//   p.parseMethod(s) == true; p.RetVal() == u"bool"; p.Parameters(): u"nF", u"nS".
//   u"virtual int g(const std::map<int, int>& m, int x) const": u"& m", u"x"; RetVal u"int".
//   u"int h(int a": s becomes u"int h(int a)"; u"a"; RetVal u"int".
//   u"Foo(int a)": RetVal u"" (a constructor's text is the bare name).
//   u"no parens here", u"void f(int a = g(1), int b)": false.
//   u"void f(int)": throws componentFailureError() (a parameter of one word has no name).
//   A comma or "<" beyond position 32767 of a template list throws overflowError().

#include <cstdint>

#include "core/collection.h"
#include "core/text.h"

namespace scrivlet {

class CMethodParser {
 public:
  String RetVal() const;
  // The parser's own collection; each parseMethod appends to it.
  Collection<String>& Parameters();
  // sMethod gains a ")" when it has none.
  bool parseMethod(String& sMethod);

 private:
  void extractRetVal(String text);
  void extractParameters(String text);
  void extractNonTemplateParams(String text);
  void extractTemplateParams(String rest);
  std::int16_t findTemplateEnd(const String& text);

  Collection<String> m_parameters;
  String m_retVal;
};

}  // namespace scrivlet
