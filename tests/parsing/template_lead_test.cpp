#include "parsing/template_lead.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(TemplateLead, TemplateHeadsAndTheWordsOfTheHeadLeadIntoTheDeclaration) {
  const struct {
    const char16_t* linesAbove;
    bool leads;
  } rows[] = {
      {u"template <typename T>", true},
      {u"template<class T>\r\ntemplate<class U>", true},
      {u"template <>", true},
      {u"  template<typename _Iterator, typename _Compare>\r\n _GLIBCXX20_CONSTEXPR\r\n void", true},
      {u"template<typename D> EIGEN_DEVICE_FUNC", true},
      {u"template<class T> [[nodiscard]] __attribute__((pure)) static const std::vector<T>*", true},
      {u"template<class T, class = decltype(f(T()))> // why\r\n", true},
      {u"template<typename _ForwardIterator1, typename _ForwardIterator2,", true},  // goes on below
      {u"template<bool M, typename C>\r\n typename __enable_if<__is_char<C>::__value,", true},  // as well
      {u"template<class T, int N = (1 > 0)>", true},
      {u"template<typename _Tp>\r\n  requires is_array_v<_Tp> || __member_begin<_Tp&>\r\n  auto", true},
      {u"template<typename T> requires std::integral<T> && (sizeof(T) > 4)\r\n constexpr", true},
      {u"template<typename T>\r\n  requires C<T> &&", true},  // the clause goes on below
      {u"template<typename T> requires", true},
      {u"template<typename T> requires = 1", false},
      {u"template<typename T> requires C<T> && +", false},
      {u"template<class T>\r\nvoid f(T a,", false},  // the caret is in the parameter list
      {u"template<class T>\r\nvoid f(T a)", false},
      {u"template<class T> struct S;", false},
      {u"template<class T> using V = std::vector<T>", false},
      {u"template<class T> X<T>::", true},
      {u"template<class T>)", false},
      {u"template", false},
      {u"template /* <", false},
      {u"inline", false},
      {u"int a; template<class T>", false},
      {u"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.linesAbove));
    EXPECT_EQ(leadsIntoDeclaration(row.linesAbove), row.leads);
  }
}

}  // namespace
}  // namespace scrivlet
