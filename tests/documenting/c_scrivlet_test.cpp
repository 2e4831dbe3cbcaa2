/*
 * Runs documentCurrentMethod() on a document in the test editor and compares the whole text, the
 * caret and the trace afterwards. The command extracts the signature at the caret, parses it,
 * types a header made from the tag set above it, then clears blank lines in between and has the
 * editor indent the result. A failure in one of these steps ends in a traced "Error: " entry with
 * the document unchanged, whereas a failing trace reaches the caller. The tests with the exact
 * reader choose it through gParserForThisRun, which has to be reset after each of them.
 */
#include "documenting/c_scrivlet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/mglobal.h"
#include "addin/parser_setting.h"
#include "tests/documenting/documenting_fixture.h"
#include "tests/support/failure_kinds.h"

namespace scrivlet::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class Scrivlet : public DocumentingTest {};

constexpr const char* kFunc = "bool func(int nF, int nS);\n";

TEST_F(Scrivlet, TypesTheBuiltInHeaderWhileTheTagsAreEmpty) {
  // The arguments are the expected document, the source and the caret's line, counted from 1.
  verifyHeader(
      "// Method Description: \n"
      "/*\n"
      "Parameter: nF - N.A. \n"
      "Parameter: nS - N.A. \n"
      "Return Value: bool - N.A. \n"
      "See also: \n"
      "*/\n"
      "bool func(int nF, int nS);\n",
      kFunc, 1);
  // A document with CR LF breaks gets its header with CR LF as well.
  verifyHeader(
      "// Method Description: \r\n/*\r\nReturn Value: void - N.A. \r\nSee also: \r\n*/\r\nvoid "
      "f();\r\n",
      "void f();\r\n", 1);
  // With no return type in front of the name, the value stays empty and two blanks meet before the
  // dash.
  verifyHeader(
      "// Method Description: \n/*\nParameter: a - N.A. \nReturn Value:  - N.A. \nSee also: "
      "\n*/\nFoo(int a);\n",
      "Foo(int a);\n", 1);
}

TEST_F(Scrivlet, TypesTheTagValuesWhileTheyAreSet) {
  setTag(u"General", u"// Does:");
  setTag(u"DocStart", u"/**");
  setTag(u"Param", u"In:");
  setTag(u"RetVal", u"Out:");
  setTag(u"SeeAlso", u"Refs:");
  setTag(u"DocEnd", u"**/");
  // Setting a tag changes more than the words: the return value's line loses its trailing blank,
  // the closing line gains one, and the see-also line gets a "- N.A. " that the built-in text
  // lacks.
  verifyHeader(
      "// Does: \n"
      "/**\n"
      "In: nF - N.A. \n"
      "In: nS - N.A. \n"
      "Out: bool - N.A.\n"
      "Refs: - N.A. \n"
      "**/ \n"
      "bool func(int nF, int nS);\n",
      kFunc, 1);
  verifyHeader("// Does: \n/**\nOut: Foo* - N.A.\nRefs: - N.A. \n**/ \nFoo* make();\n",
               "Foo* make();\n", 1);
}

TEST_F(Scrivlet, ATagOfOneBlankIsSet) {
  // The built-in text stands in for an empty value, and a single blank is not empty, so "See
  // also:" disappears here.
  setTag(u"SeeAlso", u" ");
  setTag(u"RetVal", u"R");
  verifyHeader(
      "// Method Description: \n/*\nR void - N.A.\n- N.A. \n*/\nvoid f();\n",  // the editor
                                                                               // re-indents "  -
                                                                               // N.A. "
      "void f();\n", 1);
}

TEST_F(Scrivlet, WithoutParametersTheParamTagIsNotNeeded) {
  // The Param tag is looked up for a parameter, so leaving it out of the set does no harm to a
  // method without any.
  useTags({u"General", u"DocStart", u"RetVal", u"SeeAlso", u"DocEnd"});
  verifyHeader(
      "// Method Description: \n/*\nReturn Value: void - N.A. \nSee also: \n*/\nvoid f();\n",
      "void f();\n", 1);
}

// A comment in the signature is typed so that the header's comment still closes only on
// its last line; tag values are the user's own and are typed as they are.
TEST_F(Scrivlet, TextFromTheSignatureNeverClosesTheHeadersComment) {
  // The first parameter has no name, so its comment stands in the name's place, and its closing
  // mark is typed with a blank between star and slash.
  verifyHeader(
      "// Method Description: \n/*\nParameter: /*iteration* / - N.A. \nParameter: n - N.A. \n"
      "Return Value: int - N.A. \nSee also: \n*/\nint step(int /*iteration*/, int n);\n",
      "int step(int /*iteration*/, int n);\n", 1);
  verifyHeader(
      "// Method Description: \n/*\nParameter: a* /* /b* / - N.A. \n"
      "Return Value: int/*count* / - N.A. \nSee also: \n*/\nint/*count*/ size(int a*/*/b*/);\n",
      "int/*count*/ size(int a*/*/b*/);\n", 1);
  // Both kinds of text meet on one line: the tag's closing mark stays whole, the one from the
  // signature is split.
  setTag(u"Param", u"@param*/");
  setTag(u"DocEnd", u"*/ end */");
  verifyHeader(
      "// Method Description: \n/*\n@param*/ a* / - N.A. \nReturn Value: void - N.A. \n"
      "See also: \n*/ end */ \nvoid f(int a*/);\n",
      "void f(int a*/);\n", 1);
}

TEST_F(Scrivlet, TheEditorIndentsTheHeaderWithTheSignature) {
  // The indent comes from the editor's formatting of the typed lines, so a tab in front of the
  // signature gives tabs, and the four blanks of the next case give four blanks.
  verifyHeader(
      "class C {\n"
      "\t// Method Description: \n"
      "\t/*\n"
      "\tParameter: nF - N.A. \n"
      "\tParameter: nS - N.A. \n"
      "\tReturn Value: bool - N.A. \n"
      "\tSee also: \n"
      "\t*/\n"
      "\tbool func(int nF, int nS);\n"
      "};\n",
      "class C {\n\tbool func(int nF, int nS);\n};\n", 2);
  verifyHeader(
      "class C {\n"
      "    int x;\n"
      "    // Method Description: \n"
      "    /*\n"
      "    Return Value: void - N.A. \n"
      "    See also: \n"
      "    */\n"
      "    void f() {\n"
      "    }\n"
      "};\n",
      "class C {\n    int x;\n    void f() {\n    }\n};\n", 3);
}

TEST_F(Scrivlet, AfterwardsTheCaretWaitsAtTheEndOfTheHeadersFirstLine) {
  const auto editor = openDocument("int a;\nbool func(int nF, int nS);\nint b;\n", 2);
  documentCurrentMethod();
  EXPECT_EQ(editor->CurrentLine(), 2);
  EXPECT_EQ(editor->caret(), editor->anchor());
  // "// Method Description: " is 23 characters long, trailing blank included, so this is the end
  // of that line. Caret and anchor being equal means that nothing is left selected.
  EXPECT_EQ(editor->caret(), editor->text().find(u"// Method Description: ") + 23);
}

TEST_F(Scrivlet, TracesTheWholeRunInOrder) {
  openDocument(kFunc, 1);
  documentCurrentMethod();
  // The 7 lines to go up are the header's: general, start, two parameters, return value, see also
  // and end. The current line is traced twice, before and after cleaning, and the line that is no
  // longer empty ends the clearing. Lines come out of the editor with CR LF although the source
  // has LF.
  const std::vector<String> expected = {
      u"documentCurrentMethod()|Method Start",
      u"extractMethodText()|Method Start",
      u"extractMethodText()|Initial Line: bool func(int nF, int nS);\r\n",
      u"extractMethodText()|Full Method Text: bool func(int nF, int nS);",
      u"documentCurrentMethod()|Method extracted: bool func(int nF, int nS);",
      u"parseMethod()|Method Start, Input Param: bool func(int nF, int nS);",
      u"parseMethod()|Call extractParameters()",
      u"extractNonTemplateParams()|Current Param Extracted: nF",
      u"extractNonTemplateParams()|Current Param Extracted: nS",
      u"parseMethod()|Call extractRetVal()",
      u"extractRetVal()|Method starting, Input param: bool func",
      u"extractRetVal()|Method starting, Input param after trim: bool func",
      u"documentCurrentMethod()|Lines to go up: 7",
      u"documentCurrentMethod()|clearing emtpy lines",
      u"documentCurrentMethod()|Current Line: [bool func(int nF, int nS);\r\n]",
      u"documentCurrentMethod()|Current Line: [bool func(int nF, int nS);]",
      u"documentCurrentMethod()|Method End",
  };
  EXPECT_EQ(traceEntries(), expected);
  ASSERT_EQ(app->output.size(), traceFile().size());
  EXPECT_EQ(app->output, traceFile());
}

TEST_F(Scrivlet, ALineBreakInATagValueIsCountedInTheLinesToGoUp) {
  // The break inside the value makes the header one line longer, 8 instead of 7; going up by 7
  // would stop one line short of its first line.
  setTag(u"General", u"// Does:\r\n// more");
  verifyHeader(
      "// Does:\n// more \n/*\nParameter: nF - N.A. \nParameter: nS - N.A. \nReturn Value: bool - "
      "N.A. \n"
      "See also: \n*/\nbool func(int nF, int nS);\n",
      kFunc, 1);
  EXPECT_THAT(messagesOf(u"documentCurrentMethod()"), Contains(u"Lines to go up: 8"));
}

TEST_F(Scrivlet, BlankLinesBetweenHeaderAndSignatureAreDeleted) {
  // The caret stands on the blank line itself, and the extraction still finds the signature below
  // it.
  verifyHeader(
      "int a;\n// Method Description: \n/*\nParameter: nF - N.A. \nParameter: nS - N.A. \n"
      "Return Value: bool - N.A. \nSee also: \n*/\nbool func(int nF, int nS);\n",
      "int a;\n\nbool func(int nF, int nS);\n", 2);
  EXPECT_THAT(
      messagesOf(u"documentCurrentMethod()"),
      ::testing::IsSupersetOf({String(u"Current Line: [\r\n]"), String(u"Current Line: []")}));

  verifyHeader(
      "// Method Description: \n/*\nParameter: nF - N.A. \nParameter: nS - N.A. \n"
      "Return Value: bool - N.A. \nSee also: \n*/\nbool func(int nF, int nS);\n",
      "\n \t \nbool func(int nF, int nS);\n", 1);
  const auto messages = messagesOf(u"documentCurrentMethod()");
  // Three passes for two blank lines: two delete a line each, the third meets the signature and
  // stops. The line of blanks and a tab counts as blank because cleaning leaves nothing of it.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), u"clearing emtpy lines"), 3);
  EXPECT_THAT(messages, Contains(u"Current Line: [ \t \r\n]"));
}

// The header is whole or not there: a tag missing anywhere types nothing, and the caret
// stays where the extraction put it.
TEST_F(Scrivlet, ATagSetWithoutOneOfItsTagsTypesNothingAndFormatsNothing) {
  const String all[] = {u"General", u"DocStart", u"Param", u"RetVal", u"SeeAlso", u"DocEnd"};
  for (const auto& missing : all) {
    SCOPED_TRACE(toUtf8(missing));
    std::vector<String> tags;
    for (const auto& name : all) {
      if (name != missing) tags.push_back(name);
    }
    useTags(tags);
    // Drops the previous round's entries, so that the last message below belongs to this missing
    // tag.
    files->lines.clear();
    // The indent and the blank line would give away any formatting or clearing that took place,
    // since either would change the text.
    const auto editor = openDocument("    bool func(int nF, int nS);\n\nint b;\n", 1);
    documentCurrentMethod();
    EXPECT_EQ(editor->toBytes(), "    bool func(int nF, int nS);\n\nint b;\n");
    EXPECT_EQ(editor->CurrentLine(), 1);
    EXPECT_EQ(editor->caret(), editor->anchor());
    const auto messages = messagesOf(u"documentCurrentMethod()");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), u"Error: Invalid procedure call or argument");
    EXPECT_THAT(messages, Not(Contains(u"Method End")));
    EXPECT_THAT(messages, Not(Contains(u"clearing emtpy lines")));
  }
}

// The editor's document, except that typing into it raises `failure`.
class TypingFails final : public IGenericDocument,
                                  public ITextSelection,
                                  public std::enable_shared_from_this<TypingFails> {
 public:
  // The failure comes as an exception_ptr, so it can be of any type and not just an Error.
  TypingFails(std::shared_ptr<standin::TextEditor> editor, std::exception_ptr failure)
      : editor_(std::move(editor)), failure_(std::move(failure)) {}

  // The selection is this object too, which is how the typing gets to the failing setText.
  // shared_from_this() needs a shared_ptr as owner, so the object must be made with make_shared,
  // as the test does.
  std::shared_ptr<ITextSelection> Selection() override { return shared_from_this(); }
  void setText(const String& text) override {
    std::rethrow_exception(failure_);
    editor_->setText(text);
  }
  // The remaining calls go on to the real editor, so extraction and caret movements work as usual
  // up to the moment of typing.
  String Text() override { return editor_->Text(); }
  std::int32_t CurrentLine() override { return editor_->CurrentLine(); }
  void SelectLine() override { editor_->SelectLine(); }
  void Cancel() override { editor_->Cancel(); }
  void Delete() override { editor_->Delete(); }
  void CharRight() override { editor_->CharRight(); }
  void LineUp(bool extend, std::int16_t& count) override { editor_->LineUp(extend, count); }
  void GoToLine(std::int16_t& line) override { editor_->GoToLine(line); }
  void SmartFormat() override { editor_->SmartFormat(); }
  void EndOfLine() override { editor_->EndOfLine(); }

 private:
  std::shared_ptr<standin::TextEditor> editor_;
  std::exception_ptr failure_;
};

TEST_F(Scrivlet, EveryKindOfFailureOfTheTypingEndsTheCommandTracedWithNothingTyped) {
  for (const auto& kind : failureKinds()) {
    SCOPED_TRACE(kind.name);
    files->lines.clear();
    const auto editor = standin::TextEditor::fromBytes(kFunc);
    // The command gets the wrapper while the test keeps the editor behind it, whose text can then
    // be compared with the source.
    app->activeDocument = std::make_shared<TypingFails>(editor, kind.failure);
    documentCurrentMethod();
    EXPECT_EQ(editor->toBytes(), kFunc);
    const auto messages = messagesOf(u"documentCurrentMethod()");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), u"Error: " + kind.description);
    EXPECT_THAT(messages, Not(Contains(u"Method End")));
  }
}

TEST_F(Scrivlet, AnEmptyTagSetTypesNothing) {
  useTags({});
  const auto editor = openDocument(kFunc, 1);
  documentCurrentMethod();
  EXPECT_EQ(editor->toBytes(), kFunc);
  EXPECT_EQ(messagesOf(u"documentCurrentMethod()").back(),
            u"Error: Invalid procedure call or argument");
}

TEST_F(Scrivlet, NoTagSetIsAFailureLikeAnyOther) {
  // No tag set differs from an empty one: here the object itself is missing, which gives the error
  // for an unset variable, while an empty set fails in the lookup of a tag.
  gDocTags.reset();
  const auto editor = openDocument(kFunc, 1);
  documentCurrentMethod();
  EXPECT_EQ(editor->toBytes(), kFunc);
  EXPECT_EQ(messagesOf(u"documentCurrentMethod()").back(),
            u"Error: Object variable or With block variable not set");
}

TEST_F(Scrivlet, AParserFailureEndsTheCommand) {
  // The parameter is a type without a name, which the parser answers with a failure.
  const auto editor = openDocument("void f(int);\n", 1);
  documentCurrentMethod();
  EXPECT_EQ(editor->toBytes(), "void f(int);\n");
  EXPECT_EQ(messagesOf(u"documentCurrentMethod()").back(),
            u"Error: CStringSplitter component failure");
}

TEST_F(Scrivlet, ARejectedTextEndsAfterTheExtraction) {
  const auto editor = openDocument("// f(int a);\n", 1);
  documentCurrentMethod();
  EXPECT_EQ(editor->toBytes(), "// f(int a);\n");
  // The comment line is extracted as an empty text, which the parser declines without an error.
  // The command then just stops, so neither "Method End" nor an "Error: " entry follows.
  EXPECT_THAT(messagesOf(u"documentCurrentMethod()"),
              ElementsAre(u"Method Start", u"Method extracted: "));
  EXPECT_THAT(messagesOf(u"parseMethod()"), ElementsAre(u"Method Start, Input Param: ",
                                                        u"String is not a method, ignore request"));
}

TEST_F(Scrivlet, AFailingTracePassesOutOfTheErrorHandler) {
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  const auto editor = openDocument(kFunc, 1);
  try {
    documentCurrentMethod();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
  }
  // The first trace fails and leads into the handler, whose own trace fails the same way, and that
  // second error leaves the command. Both lines are in the Output window because it is written
  // before the file.
  EXPECT_THAT(
      app->output,
      ElementsAre(u"Method: documentCurrentMethod()     Message: Method Start",
                  u"Method: documentCurrentMethod()     Message: Error: Permission denied"));
  EXPECT_EQ(editor->toBytes(), kFunc);
}

// Under the exact reader the header goes above the whole declaration, its template lines
// included, wherever on them or on the method's own line the caret stands; the heuristic
// types it at the caret's line, as it always did.
class ExactScrivlet : public DocumentingTest {
 protected:
  void SetUp() override {
    DocumentingTest::SetUp();
    // Set after the base class has done its setup, and reset before the base class cleans up, so
    // the choice does not carry over to tests that expect the heuristic.
    gParserForThisRun = ParserSetting::Exact;
  }
  void TearDown() override {
    gParserForThisRun.reset();
    DocumentingTest::TearDown();
  }
};

// Builds the expected header around the given parameter and return value lines, with the indent
// before each line and the wanted break after it. Every one of those lines must end in a line
// feed, as a last piece without one is left out.
std::string headerOf(const std::string& indent, const std::string& lines, const std::string& lineBreak) {
  std::string header;
  for (const auto* line : {"// Method Description: ", "/*"}) header += indent + line + lineBreak;
  std::size_t at = 0;
  // The step moves the start past the line feed just found before it searches for the next, so the
  // order of its two assignments matters.
  for (auto end = lines.find('\n'); end != std::string::npos; at = end + 1, end = lines.find('\n', at)) {
    header += indent + lines.substr(at, end - at) + lineBreak;
  }
  for (const auto* line : {"See also: ", "*/"}) header += indent + line + lineBreak;
  return header;
}

TEST_F(ExactScrivlet, TypesTheHeaderAboveTheTemplateLines) {
  const std::string ab = "Parameter: a - N.A. \nParameter: b - N.A. \n";
  // A row is run once for each caret line, and the expected text is the same for all of them. In
  // the fourth row the header takes the two blanks of the template line, not the four of the lines
  // under it. In the fifth the return type spans two lines, which are joined with a single blank
  // in the header.
  const struct {
    std::string above, declaration, below;
    std::vector<std::size_t> carets;  // lines of the whole document
    std::string header;
  } rows[] = {
      {"int x;\n", "template <typename T>\nT max(const T& a, const T& b);\n", "int y;\n", {2, 3},
       headerOf("", ab + "Return Value: T - N.A. \n", "\n")},
      {"", "template<class T>\ntemplate<class U>\nT A<T>::max(U a, U b) {\n", "}\n", {1, 2, 3},
       headerOf("", ab + "Return Value: T - N.A. \n", "\n")},
      {"};\n", "template <>\ninline int max<int>(int a, int b)\n{\n", "  return a;\n}\n", {2, 3},
       headerOf("", ab + "Return Value: int - N.A. \n", "\n")},
      {"  // search\r\n",
       "  template<typename _Iterator,\r\n\t   typename _Compare>\r\n    _GLIBCXX20_CONSTEXPR\r\n"
       "    inline bool\r\n    __less(_Iterator a, _Iterator b,\r\n\t   _Compare comp)\r\n    {\r\n",
       "      return comp(a, b);\r\n    }\r\n", {2, 3, 4, 5, 6},
       headerOf("  ", ab + "Parameter: comp - N.A. \nReturn Value: bool - N.A. \n", "\r\n")},
      {"", "template<bool _IsMove, typename _CharT>\n  typename __enable_if<__is_char<_CharT>::__value,\n"
           "\t     ostreambuf_iterator<_CharT> >::__type\n  __copy_move_a2(_CharT* a, _CharT* b);\n",
       "", {1, 2, 3, 4},
       headerOf("", ab + "Return Value: typename __enable_if<__is_char<_CharT>::__value, "
                         "ostreambuf_iterator<_CharT> >::__type - N.A. \n", "\n")},
      {"", "    template<typename _Tp>\n      requires is_array_v<_Tp> || __member_begin<_Tp&>\n      auto\n"
           "      __begin(_Tp& __t)\n      {\n",
       "        return __t;\n      }\n", {1, 2, 3, 4},
       headerOf("    ", "Parameter: __t - N.A. \nReturn Value: auto - N.A. \n", "\n")},
  };
  for (const auto& row : rows) {
    for (const auto caret : row.carets) {
      // The header belongs between the text above and the declaration's first line; the
      // declaration itself must come out unchanged, inner indents included.
      verifyHeader(row.above + row.header + row.declaration + row.below, row.above + row.declaration + row.below,
                   caret);
    }
  }
}

TEST_F(ExactScrivlet, WhatEndsADeclarationAboveKeepsTheHeaderAtTheCaret) {
  const auto header = headerOf("", "Parameter: a - N.A. \nReturn Value: void - N.A. \n", "\n");
  // Each text ends with something that cannot be part of the declaration of f, so the search
  // upwards has to stop there although a template line stands further up or on that very line.
  const char* const aboves[] = {
      "template<class T> struct S;\n",         // a declaration of its own
      "template<class T>\n\n",                  // a blank line
      "template<class T>\n#if X\n",             // a preprocessor line
      "template<class T>\nvoid g(int a,\n",     // a parameter list
  };
  for (const auto* above : aboves) {
    verifyHeader(std::string(above) + header + "void f(int a);\n", std::string(above) + "void f(int a);\n",
                 static_cast<std::size_t>(std::count(above, above + std::strlen(above), '\n')) + 1);
  }
}

TEST_F(Scrivlet, TheHeuristicTypesTheHeaderAtTheCaretUnderATemplateLine) {
  verifyHeader(
      "template <typename T>\n"
      "// Method Description: \n/*\nParameter: T& - N.A. \nParameter: T& - N.A. \n"
      "Return Value: T - N.A. \nSee also: \n*/\n"
      "T max(const T& a, const T& b);\n",
      "template <typename T>\nT max(const T& a, const T& b);\n", 2);
}

TEST(CleanString, MakesBlankLinesEmpty) {
  // The function gives two results: it returns the text with blanks trimmed from both ends and
  // leaves the untrimmed form in its argument. Tabs and CR LF pairs become blanks and a run of
  // blanks shrinks to one, so a tab, "int", two blanks, "a ;" and CR LF leave " int a ; " in the
  // argument and return "int a ;". A CR or LF on its own is kept.
  struct Row {
    String source, result, cleaned;
  } rows[] = {
      {u"\t int  a ;\r\n", u"int a ;", u" int a ; "},
      {u"   \r\n", u"", u" "},
      {u"", u"", u""},
      {u"\r\n", u"", u" "},
      {u"a\t\tb", u"a b", u"a b"},
      {u"a     b", u"a b", u"a b"},
      {u"a\rb\n", u"a\rb\n", u"a\rb\n"},
      {u" \r\n\r\n ", u"", u" "},
      {u"x", u"x", u"x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.source));
    // cleanString() changes its argument, so it works on a copy and the row stays intact.
    String source = row.source;
    EXPECT_EQ(CScrivlet().cleanString(source), row.result);
    EXPECT_EQ(source, row.cleaned);
  }
}

}  // namespace
}  // namespace scrivlet::testing
