#include "parsing/c_method_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/error.h"
#include "parsing/c_string_splitter.h"
#include "tests/parsing/raised_error.h"
#include "tests/support/traced_test.h"

namespace scrivlet {
namespace {

using testing::raisedError;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::vector<String> names(CMethodParser& parser) {
  return {parser.Parameters().begin(), parser.Parameters().end()};
}

// "int p1, int p2, ..." with `count` parameters.
String plainList(int count) {
  String list;
  for (int i = 1; i <= count; ++i) list += (i == 1 ? u"int p" : u", int p") + decimal(i);
  return list;
}

std::vector<String> plainNames(int count) {
  std::vector<String> result;
  // Appended, not literal + String: that trips GCC 12's false -Wrestrict at -O3.
  for (int i = 1; i <= count; ++i) result.push_back(String(u"p").append(decimal(i)));
  return result;
}

class CMethodParserTest : public testing::TracedTest {
 protected:
  CMethodParser parser;
};

TEST_F(CMethodParserTest, FindsTheReturnTypeAndTheParameterNames) {
  struct Row {
    String method, retVal;
    std::vector<String> parameters;
  } rows[] = {
      {u"bool func(int nF, int nS);", u"bool", {u"nF", u"nS"}},
      {u"void f()", u"void", {}},
      {u"int f(int a) = 0;", u"int", {u"a"}},
      {u"virtual void foo(int a)", u"void", {u"a"}},
      {u"int h(int a", u"int", {u"a"}},
      {u"std::vector<int> v(int a)", u"std::vector<int>", {u"a"}},
      {u"std::map<int, int> m(int a)", u"std::map<int,", {u"a"}},
      {u"const char* name(const char* p, int n)", u"const", {u"char*", u"n"}},
      {u"Foo(int a)", u"", {u"a"}},
      {u"~Foo()", u"", {}},
      {u"f(", u"", {}},
      {u"int\tf(int a)", u"", {u"a"}},
      {u"Virtual int f(int a)", u"Virtual", {u"a"}},
      {u"unvirtualized f(int a)", u"unized", {u"a"}},
      {u"  virtual   int f(int a)", u"int", {u"a"}},
      {u"\t\tint two(int a)", u"int", {u"a"}},
      {u"\t\t\t\tint two(int a)", u"\tint", {u"a"}},
      {u"void f(int  a)", u"void", {u""}},
      {u"void f( int a ,int b )", u"void", {u"a", u"b"}},
      {u"bool operator()(int a)", u"bool", {}},
      {u"virtual int g(const std::map<int, int>& m, int x) const", u"int", {u"& m", u"x"}},
      {u"void f(std::vector<int> v, int n)", u"void", {u"v", u"n"}},
      {u"void f( int a, std::vector<int> v)", u"void", {u"a", u"v"}},
      {u"void f(std::vector<int>)", u"void", {u""}},
      {u"void f(std::vector<int> v , int n)", u"void", {u"v ", u"n"}},
      {u"void f(std::map<int, std::vector<int>> m, int n)", u"void", {u"m", u"n"}},
      {u"void f(int a, std::map<int, int v)", u"void", {u"a"}},
      {u"void f(std::map<int, int v)", u"void", {}},
      {u"void f(" + plainList(27) + u")", u"void", plainNames(27)},
      {u"void f(std::vector<int> p1, " + plainList(27).substr(8) + u")", u"void",
       plainNames(26)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.method));
    CMethodParser fresh;
    auto method = row.method;
    EXPECT_TRUE(fresh.parseMethod(method));
    EXPECT_EQ(fresh.RetVal(), row.retVal);
    EXPECT_THAT(names(fresh), ElementsAreArray(row.parameters));
  }
}

TEST_F(CMethodParserTest, TracesEveryStepInOrder) {
  struct Row {
    String method;
    std::vector<String> trace;
  } rows[] = {
      {u"bool func(int nF, int nS);",
       {u"parseMethod()|Method Start, Input Param: bool func(int nF, int nS);",
        u"parseMethod()|Call extractParameters()",
        u"extractNonTemplateParams()|Current Param Extracted: nF",
        u"extractNonTemplateParams()|Current Param Extracted: nS",
        u"parseMethod()|Call extractRetVal()",
        u"extractRetVal()|Method starting, Input param: bool func",
        u"extractRetVal()|Method starting, Input param after trim: bool func"}},
      {u"int h(int a",
       {u"parseMethod()|Method Start, Input Param: int h(int a", u"parseMethod()|no ), Adding",
        u"parseMethod()|Call extractParameters()",
        u"extractNonTemplateParams()|Current Param Extracted: a",
        u"parseMethod()|Call extractRetVal()",
        u"extractRetVal()|Method starting, Input param: int h",
        u"extractRetVal()|Method starting, Input param after trim: int h"}},
      {u"virtual int g(const std::map<int, int>& m, int x) const",
       {u"parseMethod()|Method Start, Input Param: virtual int g(const std::map<int, int>& m, "
        u"int x) const",
        u"parseMethod()|Call extractParameters()", u"extractTemplateParams()|Current Param: & m",
        u"extractTemplateParams()|Current Param: x", u"parseMethod()|Call extractRetVal()",
        u"extractRetVal()|Method starting, Input param: virtual int g",
        u"extractRetVal()|Method starting, Input param after trim: virtual int g"}},
      {u"\t\tint two()",
       {u"parseMethod()|Method Start, Input Param: \t\tint two()",
        u"parseMethod()|Call extractParameters()", u"parseMethod()|Call extractRetVal()",
        u"extractRetVal()|Method starting, Input param: \t\tint two",
        u"myTrimLeft()|removing tab", u"myTrimLeft()|removing tab",
        u"extractRetVal()|Method starting, Input param after trim: int two"}},
      {u"  \t int f()",
       {u"parseMethod()|Method Start, Input Param:   \t int f()",
        u"parseMethod()|Call extractParameters()", u"parseMethod()|Call extractRetVal()",
        u"extractRetVal()|Method starting, Input param:   \t int f",
        u"myTrimLeft()|removing space", u"myTrimLeft()|removing space",
        u"myTrimLeft()|removing tab", u"myTrimLeft()|removing space",
        u"extractRetVal()|Method starting, Input param after trim: int f"}},
      {u"no parens here",
       {u"parseMethod()|Method Start, Input Param: no parens here",
        u"parseMethod()|String is not a method, ignore request"}},
      {u"",
       {u"parseMethod()|Method Start, Input Param: ",
        u"parseMethod()|String is not a method, ignore request"}},
      {u"void f(int a = g(1), int b)",
       {u"parseMethod()|Method Start, Input Param: void f(int a = g(1), int b)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.method));
    files->lines.clear();
    CMethodParser fresh;
    auto method = row.method;
    fresh.parseMethod(method);
    EXPECT_THAT(traceEntries(), ElementsAreArray(row.trace));
  }
}

TEST_F(CMethodParserTest, RejectsWhatIsNoMethodAndChangesNothing) {
  for (const String method : {u"no parens here", u"", u"void f(int a = g(1), int b)",
                              u"void f(void (*fp)(int))", u"f(()"}) {
    SCOPED_TRACE(toUtf8(method));
    CMethodParser fresh;
    auto text = method;
    EXPECT_FALSE(fresh.parseMethod(text));
    EXPECT_EQ(fresh.RetVal(), u"");
    EXPECT_THAT(names(fresh), IsEmpty());
  }
}

TEST_F(CMethodParserTest, AddsTheMissingClosingParenthesisToTheCallersText) {
  String method = u"int h(int a";
  EXPECT_TRUE(parser.parseMethod(method));
  EXPECT_EQ(method, u"int h(int a)");
  String complete = u"int h(int a);";
  EXPECT_TRUE(parser.parseMethod(complete));
  EXPECT_EQ(complete, u"int h(int a);");
}

TEST_F(CMethodParserTest, AParameterWithoutANameFailsThroughTheSplitter) {
  struct Row {
    String method;
    std::vector<String> appended;
  } rows[] = {
      {u"void f(int)", {}},
      {u"void f(void)", {}},
      {u"void f(int a, int b,)", {u"a", u"b"}},
      {u"void f(int a,, int b)", {u"a"}},
      {u"void f(std::vector<int> v, int)", {u"v"}},
      {u"void f(std::vector<int> v,)", {u"v"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.method));
    CMethodParser fresh;
    auto method = row.method;
    EXPECT_EQ(raisedError([&] { fresh.parseMethod(method); }), componentFailureError());
    EXPECT_THAT(names(fresh), ElementsAreArray(row.appended));
    EXPECT_EQ(fresh.RetVal(), u"");
  }
}

TEST_F(CMethodParserTest, TemplateListsOverflowBeyondPosition32767) {
  const String padding(33000, u'x');
  struct Row {
    String method;
    std::vector<String> appended;
  } rows[] = {
      {u"void f(std::vector<int> " + padding + u", int n)", {}},
      {u"void f(std::vector<int> v, int " + padding + u", int n)", {u"v"}},
      {u"void f(std::map<int, " + padding + u"> m)", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.appended.size());
    CMethodParser fresh;
    auto method = row.method;
    EXPECT_EQ(raisedError([&] { fresh.parseMethod(method); }), overflowError());
    EXPECT_THAT(names(fresh), ElementsAreArray(row.appended));
  }

  auto plain = u"void f(int " + padding + u", int n)";
  EXPECT_TRUE(parser.parseMethod(plain));
  EXPECT_THAT(names(parser), ElementsAre(padding, u"n"));
}

TEST_F(CMethodParserTest, APlainListHoldsAtMost32767Parameters) {
  auto most = u"void f(" + plainList(32767) + u")";
  EXPECT_TRUE(parser.parseMethod(most));
  EXPECT_EQ(parser.Parameters().Count(), 32767);
  EXPECT_EQ(parser.Parameters().Item(32767), u"p32767");

  CMethodParser tooMany;
  auto method = u"void f(" + plainList(32768) + u")";
  EXPECT_EQ(raisedError([&] { tooMany.parseMethod(method); }), componentFailureError());
  EXPECT_THAT(names(tooMany), IsEmpty());
}

TEST_F(CMethodParserTest, ASecondParseAppendsAndKeepsTheReturnTypeWhenRejected) {
  String first = u"int f(int a)";
  String second = u"void g(int b)";
  String rejected = u"char h(int c = k(), int d)";
  EXPECT_TRUE(parser.parseMethod(first));
  EXPECT_TRUE(parser.parseMethod(second));
  EXPECT_FALSE(parser.parseMethod(rejected));
  EXPECT_EQ(parser.RetVal(), u"void");
  EXPECT_THAT(names(parser), ElementsAre(u"a", u"b"));
  EXPECT_EQ(&parser.Parameters(), &parser.Parameters());
}

TEST_F(CMethodParserTest, AFailingTracePassesOutUnchanged) {
  const Error denied(70, u"Scrivlet", u"Permission denied");
  files->openFailure = denied;
  String method = u"bool func(int nF, int nS);";
  EXPECT_EQ(raisedError([&] { parser.parseMethod(method); }), denied);
  EXPECT_THAT(names(parser), IsEmpty());
}

}  // namespace
}  // namespace scrivlet
