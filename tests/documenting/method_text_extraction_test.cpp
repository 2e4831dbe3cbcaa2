// The signature as the Scrivlet command takes it out of the editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "addin/mglobal.h"
#include "tests/documenting/documenting_fixture.h"

namespace scrivlet::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MethodTextExtraction : public DocumentingTest {};

TEST_F(MethodTextExtraction, TakesTheSignatureThatBeginsOnTheCaretsLine) {
  struct Row {
    const char* name;
    std::string document;
    std::size_t line;
    String text;
  } rows[] = {
      {"one line", "bool func(int nF, int nS);\r\n", 1, u"bool func(int nF, int nS);"},
      {"LF file", "int a;\nbool func(int nF, int nS);\n", 2, u"bool func(int nF, int nS);"},
      {"the last line without a break", "bool func(int nF, int nS);", 1,
       u"bool func(int nF, int nS);"},
      {"indented by blanks", "    bool func(int nF, int nS);\n", 1, u"bool func(int nF, int nS);"},
      {"indented by a tab: the tab stays", "\tbool func(int nF, int nS);\n", 1,
       u"\tbool func(int nF, int nS);"},
      {"a comment after the signature", "int Sum(int a); // two\n", 1, u"int Sum(int a); // two"},
      {"a line comment", "// bool func(int nF);\n", 1, u""},
      {"a block comment", "/* bool func(int nF); */\n", 1, u""},
      {"a comment after blanks", "   // f(int a)\n", 1, u""},
      {"a comment behind a tab is no comment line", "\t// f(int a)\n", 1, u"\t// f(int a)"},
      {"an empty document", "", 1, u""},
      {"an empty last line", "int a;\n", 2, u""},
      {"a line of blanks without a break", "int a;\n   ", 2, u""},
      {"an empty line joins the next", "\nbool func(int nF, int nS);\n", 1,
       u" bool func(int nF, int nS);"},
      {"three lines", "bool func(int nF,\n          int nS,\n          int nT);\n", 1,
       u"bool func(int nF, int nS, int nT);"},
      {"blanks before a break stay", "int f(int a,  \n  int b);\n", 1, u"int f(int a,   int b);"},
      {"a lone CR is no break", "int f(int a,\rint b);\n", 1, u"int f(int a,\rint b);"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    files->lines.clear();
    openDocument(row.document, row.line);
    documentCurrentMethod();
    EXPECT_EQ(extracted(), row.text);
  }
}

TEST_F(MethodTextExtraction, TracesEachLineItReadsInOrder) {
  openDocument("bool func(int nF,\n          int nS,\n          int nT);\n", 1);
  documentCurrentMethod();
  std::vector<String> extraction;
  for (const auto& entry : traceEntries()) {
    if (startsWith(entry, u"extractMethodText")) extraction.push_back(entry);
  }
  EXPECT_THAT(
      extraction,
      ElementsAre(u"extractMethodText()|Method Start",
                  u"extractMethodText()|Initial Line: bool func(int nF,\r\n",
                  u"extractMethodText|Current Selection=           int nS,\r\n",
                  u"extractMethodText|Current Selection=           int nT);\r\n",
                  u"extractMethodText()|Full Method Text: bool func(int nF, int nS, int nT);"));
}

TEST_F(MethodTextExtraction, ACommentLineIsNotJoinedAndTheCaretStaysBelowIt) {
  for (const std::string document : {"// f(int a,\nint b);\n", "   /* f(int a,\nint b); */\n"}) {
    SCOPED_TRACE(document);
    files->lines.clear();
    const auto editor = openDocument(document, 1);
    documentCurrentMethod();
    EXPECT_EQ(extracted(), u"");
    EXPECT_THAT(messagesOf(u"extractMethodText"), IsEmpty());
    EXPECT_EQ(editor->CurrentLine(), 2);
    EXPECT_EQ(editor->caret(), editor->anchor());
    EXPECT_EQ(editor->toBytes(), document);
  }
}

// A signature whose first line holds "int f(int a0," and whose ")" stands `below` lines lower.
std::string signatureOver(int below) {
  std::string text = "int f(int a0,\n";
  for (int i = 1; i < below; ++i) text += "      int a" + std::to_string(i) + ",\n";
  return text + "      int z);\nint x;\n";
}

TEST_F(MethodTextExtraction, JoinsAtMost26LinesAfterTheFirst) {
  openDocument(signatureOver(26), 1);
  documentCurrentMethod();
  EXPECT_EQ(messagesOf(u"extractMethodText").size(), 26u);
  String expected = u"int f(int a0,";
  for (int i = 1; i < 26; ++i) expected += u" int a" + decimal(i) + u",";
  EXPECT_EQ(extracted(), expected + u" int z);");
  EXPECT_THAT(messagesOf(u"documentCurrentMethod()"), Contains(u"Method End"));
}

TEST_F(MethodTextExtraction, GivesUpWhenTheParenthesisComesLater) {
  const auto editor = openDocument(signatureOver(27), 1);
  documentCurrentMethod();
  EXPECT_EQ(messagesOf(u"extractMethodText").size(), 26u);
  EXPECT_EQ(extracted(), u"");
  EXPECT_THAT(messagesOf(u"extractMethodText()"),
              ElementsAre(u"Method Start", u"Initial Line: int f(int a0,\r\n"));
  // The last line joined stays selected.
  EXPECT_EQ(editor->Text(), u"      int a26,\r\n");
  EXPECT_EQ(editor->CurrentLine(), 28);
  EXPECT_EQ(editor->toBytes(), signatureOver(27));
}

TEST_F(MethodTextExtraction, ACaretLineAbove32767IsAnOverflow) {
  std::string document;
  for (int i = 1; i < 32768; ++i) document += "int x;\n";
  const auto editor = openDocument(document + "bool func(int nF, int nS);\n", 32768);
  documentCurrentMethod();
  EXPECT_THAT(messagesOf(u"extractMethodText()"), ElementsAre(u"Method Start", u"Error: Overflow"));
  EXPECT_EQ(extracted(), u"");
  EXPECT_EQ(editor->toBytes(), document + "bool func(int nF, int nS);\n");

  files->lines.clear();
  openDocument(document + "bool func(int nF, int nS);\n", 32767);
  documentCurrentMethod();
  EXPECT_EQ(extracted(), u"int x; bool func(int nF, int nS);");
}

// A document whose Selection fails with `failure`.
struct FailingDocument : IGenericDocument {
  std::function<void()> failure;
  std::shared_ptr<ITextSelection> Selection() override {
    failure();
    return nullptr;
  }
};

TEST_F(MethodTextExtraction, AFailureOfAnyKindIsTracedAndGivesNoText) {
  struct Row {
    const char* name;
    std::function<void()> failure;
    String message;
  } rows[] = {
      {"an Error",
       [] { throw Error(438, u"IDE", u"Object doesn't support this property or method"); },
       u"Error: Object doesn't support this property or method"},
      {"out of memory", [] { throw std::bad_alloc(); }, u"Error: Out of memory"},
      {"another exception", [] { throw std::runtime_error("x"); },
       u"Error: Invalid procedure call or argument"},
      {"no selection object", [] {}, u"Error: Object variable or With block variable not set"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    files->lines.clear();
    auto document = std::make_shared<FailingDocument>();
    document->failure = row.failure;
    app->activeDocument = document;
    documentCurrentMethod();
    EXPECT_THAT(messagesOf(u"extractMethodText()"), ElementsAre(u"Method Start", row.message));
    EXPECT_EQ(extracted(), u"");
  }
}

TEST_F(MethodTextExtraction, NoActiveDocumentIsAFailure) {
  app->activeDocument = nullptr;
  documentCurrentMethod();
  EXPECT_THAT(
      messagesOf(u"extractMethodText()"),
      ElementsAre(u"Method Start", u"Error: Object variable or With block variable not set"));
}

}  // namespace
}  // namespace scrivlet::testing
