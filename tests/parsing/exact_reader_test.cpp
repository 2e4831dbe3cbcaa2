#include "parsing/exact_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace scrivlet {
namespace {

using ::testing::ElementsAreArray;

struct Reading {
  const char16_t* text;
  const char16_t* returnType;
  std::vector<String> parameters;
};

TEST(ExactReader, NamesWhatTheDeclarationDeclares) {
  const Reading rows[] = {
      {u"bool func(int nF, int nS);", u"bool", {u"nF", u"nS"}},
      {u"void f(const T& x, char *argv[], void (*fn)(int), T&&... args)", u"void", {u"x", u"argv", u"fn", u"args"}},
      {u"void f(int a = g(1, \"x,y\"), std::map<int, int> m = {}, std::function<void()> cb = [](){ return; })",
       u"void", {u"a", u"m", u"cb"}},
      {u"void f(const char *, int /*count*/, ...);", u"void", {u"const char *", u"int", u"..."}},
      {u"void f(void);", u"void", {}},
      {u"int f(a, b)\r\n int a;\r\n char *b;\r\n{", u"int", {u"a", u"b"}},
      {u"local void fill_window OF((deflate_state *s));", u"void", {u"s"}},
      {u"template <typename T>\r\nstatic constexpr auto f(T v) -> decltype(g(v)) {", u"decltype(g(v))", {u"v"}},
      {u"template<typename _Tp>\r\n  requires is_array_v<_Tp> || __member_begin<_Tp&>\r\n  auto\r\n  __begin(_Tp& __t)\r\n{",
       u"auto", {u"__t"}},
      {u"template<class T> requires std::integral<T> && (sizeof(T) > 4) constexpr T twice(T v) {", u"T", {u"v"}},
      {u"[[nodiscard]] inline const std::map<int, int>& m(int a) const", u"const std::map<int, int>&", {u"a"}},
      {u"extern \"C\" __declspec(dllexport) int __stdcall f(int a);", u"int", {u"a"}},
      {u"__attribute__((noinline)) static unsigned long f(int a)", u"unsigned long", {u"a"}},
      {u"EIGEN_DEVICE_FUNC inline const Scalar& coeff(Index i) const", u"const Scalar&", {u"i"}},
      {u"virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) = 0;", u"HRESULT",
       {u"riid", u"ppv"}},
      {u"WINBASEAPI BOOL WINAPI CloseHandle(HANDLE);", u"BOOL", {u"HANDLE"}},
      {u"int ZEXPORT deflate(z_streamp strm, int flush)", u"int", {u"strm", u"flush"}},
      {u"Q_INVOKABLE QString name() const;", u"QString", {}},
      {u"STDMETHOD_(ULONG, AddRef)(THIS) PURE;", u"ULONG", {}},
      {u"STDMETHOD(GetDesc)(THIS_ DESC *desc) PURE;", u"HRESULT", {u"desc"}},
      {u"explicit Foo(int a = 0);", u"", {u"a"}},
      {u"Foo::~Foo() {", u"", {}},
      {u"A::A(int x) : m(x) {", u"", {u"x"}},
      {u"operator const char*() const;", u"const char*", {}},
      {u"bool operator()(int a) const;", u"bool", {u"a"}},
      {u"std::ostream& operator<<(std::ostream& os, const X& x);", u"std::ostream&", {u"os", u"x"}},
      {u"template<> void ns::C<T>::f<int>(int x)", u"void", {u"x"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.text));
    const auto reading = readDeclaration(row.text);
    ASSERT_TRUE(reading.isMethod) << toUtf8(reading.whyNot);
    EXPECT_EQ(reading.returnType, row.returnType);
    EXPECT_THAT(reading.parameters, ElementsAreArray(row.parameters));
  }
}

TEST(ExactReader, SaysWhyALineIsNoMethod) {
  const std::pair<const char16_t*, const char16_t*> rows[] = {
      {u"return f(x);", u"'return' begins a statement, not a method"},
      {u"x = g(1);", u"an assignment or an initialisation, not a method"},
      {u"foo(a, b);", u"a call of 'foo', not a method"},
      {u"free(state->in);", u"a call of 'free' (its arguments are values), not a method"},
      {u"std::string s(\"abc\");", u"a variable initialised with values, not a method"},
      {u"Q_ASSERT(!zero);", u"a macro ('Q_ASSERT'), not a method"},
      {u"Q_DECLARE_SHARED(X)\r\ninline uint qHash(const X &x);", u"a macro ('Q_DECLARE_SHARED') on a line of its own, not a method"},
      {u"m.resize(n);", u"an expression, not a method"},
      {u"class Foo : public Bar {", u"no method here: ':' comes before any parameter list"},
      {u"Q_OBJECT", u"the declaration holds no parameter list ('(')"},
      {u"// int f(int a);", u"the line starts with a comment"},
      {u"#define F(x) (x)", u"a preprocessor line, not a method"},
      {u"void f(int a,, int b);", u"a parameter is empty (two commas in a row, or one at the end)"},
      {u"void f(int a /* open", u"a comment or a quoted text is not closed within the lines read"},
      {u"auto f() -> decltype(g(x)\r\n", u"a bracket of the return type after '->' is not closed"},
  };
  for (const auto& [text, why] : rows) {
    SCOPED_TRACE(toUtf8(text));
    const auto reading = readDeclaration(text);
    EXPECT_FALSE(reading.isMethod);
    EXPECT_EQ(reading.whyNot, why);
  }
}

TEST(ExactReader, DeclarationEndsAtItsSemicolonOrBrace) {
  const std::pair<const char16_t*, bool> rows[] = {
      {u"template <class T>", false},     {u"void f(int a,", false},
      {u"void f(int a);", true},          {u"void f(int a)\r\n{", true},
      {u"int f(a)\r\n int a;", false},    {u"int f(a)\r\n int a;\r\n{", true},
      {u"void f(int a = [] { return 1; }()", false}, {u"void f(); // x {", true},
      {u"void f(const char* s = \";\"", false},
  };
  for (const auto& [text, ends] : rows) {
    SCOPED_TRACE(toUtf8(text));
    EXPECT_EQ(declarationEnds(text), ends);
  }
}

}  // namespace
}  // namespace scrivlet
