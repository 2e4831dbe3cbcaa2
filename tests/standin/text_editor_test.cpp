#include "platform/standin/text_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace scrivlet::standin {
namespace {

// The text with the caret as "|" and, when something is selected, the anchor as "[".
std::string render(const TextEditor& doc) {
  String shown = doc.text();
  // Marks go in as characters: inserting them as literals trips GCC 12's false -Wrestrict at -O3.
  if (doc.anchor() != doc.caret()) {
    shown.insert(std::max(doc.anchor(), doc.caret()), 1, doc.anchor() > doc.caret() ? u'[' : u'|');
    shown.insert(std::min(doc.anchor(), doc.caret()), 1, doc.anchor() > doc.caret() ? u'|' : u'[');
  } else {
    shown.insert(doc.caret(), 1, u'|');
  }
  return toUtf8(shown);
}

std::shared_ptr<TextEditor> open(const std::string& bytes, std::size_t line = 1) {
  auto doc = TextEditor::fromBytes(bytes);
  doc->moveToLine(line);
  return doc;
}

void lineUp(TextEditor& doc, bool extend, std::int16_t count) { doc.LineUp(extend, count); }
void goToLine(TextEditor& doc, std::int16_t line) { doc.GoToLine(line); }

// Runs editor operations written as "SelectLine, LineUp+ 2, Type x": a verb and an argument
// each, separated by ", ". "LineUp+" extends the selection, "Type" assigns the Selection.
void perform(TextEditor& doc, const std::string& steps) {
  std::size_t start = 0;
  while (start < steps.size()) {
    const auto end = std::min(steps.find(", ", start), steps.size());
    const auto step = steps.substr(start, end - start);
    const auto blank = std::min(step.find(' '), step.size());
    const auto verb = step.substr(0, blank);
    const auto argument = blank < step.size() ? step.substr(blank + 1) : std::string();
    const auto count = [&] { return static_cast<std::int16_t>(std::stoi(argument)); };
    if (verb == "SelectLine") {
      doc.SelectLine();
    } else if (verb == "Cancel") {
      doc.Cancel();
    } else if (verb == "CharRight") {
      doc.CharRight();
    } else if (verb == "Delete") {
      doc.Delete();
    } else if (verb == "EndOfLine") {
      doc.EndOfLine();
    } else if (verb == "LineUp" || verb == "LineUp+") {
      lineUp(doc, verb == "LineUp+", count());
    } else if (verb == "GoToLine") {
      goToLine(doc, count());
    } else if (verb == "Type") {
      doc.setText(fromUtf8(argument));
    } else {
      ADD_FAILURE() << "unknown step " << step;
    }
    start = end + 2;
  }
}

// A document opened at a line, steps performed on it, and what it looks like afterwards.
struct StepsRow {
  std::string document;
  std::size_t line;
  std::string steps;
  std::string expected;
};

template <std::size_t N>
void expectSteps(const StepsRow (&rows)[N]) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.document + " at line " + std::to_string(row.line) + ": " + row.steps);
    auto doc = open(row.document, row.line);
    perform(*doc, row.steps);
    EXPECT_EQ(render(*doc), row.expected);
  }
}

TEST(TextEditor, ReadsAndWritesFilesKeepingTheirBreaks) {
  struct Row {
    std::string bytes;
    String text;
  } rows[] = {
      {"a\r\nb\r\n", u"a\r\nb\r\n"},
      {"a\nb\n", u"a\r\nb\r\n"},
      {"a\nb", u"a\r\nb"},
      {"one line", u"one line"},
      {"", u""},
      {"\n\n", u"\r\n\r\n"},
      {"a\rb\r\n", u"a\rb\r\n"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80\n", u"caf\u00E9 \U0001F600\r\n"},
      {"\xEF\xBB\xBFx\r\n", u"x\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    const auto doc = TextEditor::fromBytes(row.bytes);
    EXPECT_EQ(doc->text(), row.text);
    EXPECT_EQ(doc->caret(), 0u);
    EXPECT_EQ(doc->toBytes(), row.bytes);
  }
}

TEST(TextEditor, TheFirstBreakDecidesHowBreaksAreWrittenBack) {
  EXPECT_EQ(TextEditor::fromBytes("a\nb\r\nc")->toBytes(), "a\nb\nc");
  EXPECT_EQ(TextEditor::fromBytes("a\r\nb\nc")->toBytes(), "a\r\nb\r\nc");
}

TEST(TextEditor, InvalidUtf8BecomesReplacementCharacters) {
  const auto doc = TextEditor::fromBytes(
      "a\xFF"
      "b\n");
  EXPECT_EQ(doc->text(), u"a\uFFFDb\r\n");
  EXPECT_EQ(doc->toBytes(),
            "a\xEF\xBF\xBD"
            "b\n");
}

TEST(TextEditor, TypedLinesTakeTheFilesBreaks) {
  auto doc = open("x\n");
  doc->setText(u"// one\r\n/* two\n");
  EXPECT_EQ(render(*doc), "// one\r\n/* two\r\n|x\r\n");
  EXPECT_EQ(doc->toBytes(), "// one\n/* two\nx\n");
  EXPECT_EQ(doc->lineCount(), 4u);
}

TEST(TextEditor, Operations) {
  const StepsRow rows[] = {
      {"ab\r\ncd\r\nef", 2, "SelectLine", "ab\r\n[cd\r\n|ef"},
      {"ab\r\ncd\r\nef", 3, "SelectLine", "ab\r\ncd\r\n[ef|"},
      {"", 1, "SelectLine", "|"},
      {"ab\r\ncd\r\n", 1, "SelectLine, Cancel", "ab\r\n|cd\r\n"},
      {"ab\r\ncd", 1, "CharRight", "a|b\r\ncd"},
      {"ab\r\ncd", 1, "CharRight, CharRight, CharRight", "ab\r\n|cd"},
      {"ab", 1, "EndOfLine, CharRight", "ab|"},
      {"\xF0\x9F\x98\x80x", 1, "CharRight", "\xF0\x9F\x98\x80|x"},
      {"ab\r\ncd\r\nef", 1, "SelectLine, CharRight", "ab\r\n|cd\r\nef"},
      {"ab\r\ncd\r\nef", 1, "SelectLine, CharRight, CharRight", "ab\r\nc|d\r\nef"},
      {"ab\r\ncd\r\nef", 2, "SelectLine, Delete", "ab\r\n|ef"},
      {"ab\r\ncd", 1, "EndOfLine, Delete", "ab|cd"},
      {"ab", 1, "Delete", "|b"},
      {"ab", 1, "EndOfLine, Delete", "ab|"},
      {"\xF0\x9F\x98\x80x", 1, "Delete", "|x"},
      {"ab\r\ncd", 2, "SelectLine, Type x\r\n", "ab\r\nx\r\n|"},
      {"ab", 1, "CharRight, Type XY", "aXY|b"},
      {"l1\r\nl2\r\nl3\r\nl4\r\n", 4, "SelectLine, LineUp+ 2", "l1\r\n|l2\r\nl3\r\nl4\r\n["},
      {"l1\r\nl2\r\nl3\r\n", 3, "SelectLine, LineUp+ 9", "|l1\r\nl2\r\nl3\r\n["},
      {"l1\r\nl2\r\n", 2, "SelectLine, LineUp+ 0", "l1\r\n|l2\r\n["},
      {"l1\r\nl2\r\n", 2, "CharRight, LineUp+ 1", "|l1\r\nl[2\r\n"},
      {"abcdef\r\nab\r\nabcdef", 3, "CharRight, CharRight, CharRight, CharRight, LineUp 1",
       "abcdef\r\nab|\r\nabcdef"},
      {"abcdef\r\nab\r\nabcdef", 3, "CharRight, CharRight, CharRight, CharRight, LineUp 2",
       "abcd|ef\r\nab\r\nabcdef"},
      {"ab\r\ncd\r\n", 2, "SelectLine, LineUp 1", "ab\r\n|cd\r\n"},
      {"a\r\nb\r\nc", 1, "SelectLine, GoToLine 3", "a\r\nb\r\n|c"},
      {"a\r\nb\r\nc", 1, "GoToLine 99", "a\r\nb\r\n|c"},
      {"a\r\nb\r\n", 2, "GoToLine 0", "|a\r\nb\r\n"},
      {"a\r\nb\r\n", 2, "GoToLine -5", "|a\r\nb\r\n"},
      {"a\r\nb\r\n", 1, "GoToLine 3", "a\r\nb\r\n|"},
      {"abc\r\nd", 1, "SelectLine, EndOfLine", "abc\r\nd|"},
      {"abc\r\nd", 1, "EndOfLine", "abc|\r\nd"},
  };
  expectSteps(rows);
}

// Typed lines wait to join the text until the next operation (so typing many lines does not
// move the text behind the caret once per line); every operation sees them in place.
TEST(TextEditor, TypedTextIsInPlaceForWhateverComesNext) {
  const StepsRow rows[] = {
      {"ab\r\ncd", 2, "Type x\r\n, Type y\r\n", "ab\r\nx\r\ny\r\n|cd"},
      {"ab\r\ncd", 2, "Type x\r\n, Type y\r\n, SelectLine", "ab\r\nx\r\ny\r\n[cd|"},
      {"ab\r\ncd", 2, "Type x\r\n, Type y\r\n, LineUp+ 2", "ab\r\n|x\r\ny\r\n[cd"},
      {"ab\r\ncd", 2, "Type x\r\n, Type y\r\n, Delete", "ab\r\nx\r\ny\r\n|d"},
      {"ab\r\ncd", 2, "Type x, CharRight, Type y", "ab\r\nxcy|d"},
      {"ab\r\ncd", 2, "Type x, GoToLine 1, Type y", "y|ab\r\nxcd"},
      {"ab\r\ncd", 2, "Type x, EndOfLine, Type y", "ab\r\nxcdy|"},
      {"ab\r\ncd", 1, "Type x, SelectLine, Type y\r\n", "y\r\n|cd"},
      {"ab\r\ncd", 2, "SelectLine, Type x, Type y", "ab\r\nxy|"},
  };
  expectSteps(rows);
  auto doc = open("ab\ncd\n", 2);
  doc->setText(u"x\r\n");
  EXPECT_EQ(doc->lineCount(), 4u);
  doc->setText(u"y\r\n");
  EXPECT_EQ(doc->toBytes(), "ab\nx\ny\ncd\n");
  EXPECT_EQ(doc->CurrentLine(), 4);
}

TEST(TextEditor, TheSelectionIsTheSelectedTextOrEmpty) {
  auto doc = open("ab\r\ncd", 2);
  EXPECT_EQ(doc->Text(), u"");
  doc->SelectLine();
  EXPECT_EQ(doc->Text(), u"cd");
  EXPECT_EQ(doc->Selection().get(), static_cast<ITextSelection*>(doc.get()));
}

TEST(TextEditor, CurrentLineIsOneBased) {
  auto doc = open("a\r\nb\r\nc\r\n", 1);
  EXPECT_EQ(doc->CurrentLine(), 1);
  doc->moveToLine(3);
  EXPECT_EQ(doc->CurrentLine(), 3);
  doc->EndOfLine();
  EXPECT_EQ(doc->CurrentLine(), 3);
  doc->CharRight();
  EXPECT_EQ(doc->CurrentLine(), 4);
}

TEST(TextEditor, SmartFormatIndentsToTheBraceDepth) {
  struct Row {
    const char* name;
    std::string document;
    std::size_t from, lines;  // SelectLine on line `from`, then LineUp(extend) by lines - 1
    std::string expected;
  } rows[] = {
      {"a tab when nothing is indented", "f() {\r\nx;\r\n}\r\n", 3, 3, "|f() {\r\n\tx;\r\n}\r\n["},
      {"tabs", "struct S {\r\n\tint a;\r\n// Note\r\n  /*\r\nint f();\r\n};\r\n", 5, 3,
       "struct S {\r\n\tint a;\r\n|\t// Note\r\n\t/*\r\n\tint f();\r\n[};\r\n"},
      {"the document's blanks", "f() {\r\n    x;\r\n    if (y) {\r\nz;\r\n}\r\n}\r\n", 6, 5,
       "f() {\r\n|    x;\r\n    if (y) {\r\n        z;\r\n    }\r\n}\r\n["},
      {"the narrowest blank indentation", "f() {\r\n  x;\r\n      y;\r\n}\r\n", 3, 2,
       "f() {\r\n|  x;\r\n  y;\r\n[}\r\n"},
      {"more blank than tab lines", "f() {\r\n\ta;\r\n  b;\r\n  c;\r\n}", 5, 4,
       "f() {\r\n|  a;\r\n  b;\r\n  c;\r\n}["},
      {"blank lines become empty", "{\r\n \t \r\nx;\r\n}\r\n", 3, 2, "{\r\n|\r\n\tx;\r\n[}\r\n"},
      {"never below depth 0", "}\r\n  }\r\nx;\r\n", 3, 3, "|}\r\n}\r\nx;\r\n["},
      {"a closing brace with code after it", "if (a) {\r\nb;\r\n} else {\r\nc;\r\n}", 5, 4,
       "if (a) {\r\n|\tb;\r\n} else {\r\n\tc;\r\n}["},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = open(row.document, row.from);
    doc->SelectLine();
    lineUp(*doc, true, static_cast<std::int16_t>(row.lines - 1));
    doc->SmartFormat();
    EXPECT_EQ(render(*doc), row.expected);
  }
}

TEST(TextEditor, SmartFormatLeavesOutTheLineWhereTheSelectionEnds) {
  auto doc = open("{\r\na;\r\nb;\r\n}\r\n", 2);
  doc->SelectLine();  // line 2 whole: the selection ends at the start of line 3
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "{\r\n[\ta;\r\n|b;\r\n}\r\n");
}

TEST(TextEditor, SmartFormatWithoutASelectionFormatsTheCaretsLine) {
  auto doc = open("{\r\n    a;\r\nb;\r\n}\r\n", 3);
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "{\r\n    a;\r\n    |b;\r\n}\r\n");
}

TEST(TextEditor, SmartFormatOnALastLineWithoutABreak) {
  auto doc = open("{\r\nlast", 2);
  doc->SelectLine();
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "{\r\n[\tlast|");
}

TEST(TextEditor, ALargeDocument) {
  std::string bytes;
  for (int i = 1; i <= 100000; ++i) bytes += "line " + std::to_string(i) + "\n";
  auto doc = TextEditor::fromBytes(bytes);
  EXPECT_EQ(doc->lineCount(), 100001u);
  doc->moveToLine(99999);
  EXPECT_EQ(doc->CurrentLine(), 99999);
  doc->SelectLine();
  EXPECT_EQ(doc->Text(), u"line 99999\r\n");
  lineUp(*doc, true, 30000);
  EXPECT_EQ(doc->CurrentLine(), 69999);
  doc->SmartFormat();
  doc->Cancel();
  std::int16_t line = 32767;
  doc->GoToLine(line);
  EXPECT_EQ(doc->CurrentLine(), 32767);
  doc->setText(u"x\r\n");
  EXPECT_EQ(doc->CurrentLine(), 32768);
  EXPECT_EQ(doc->toBytes().substr(0, 7), "line 1\n");
  EXPECT_EQ(doc->lineCount(), 100002u);
}

}  // namespace
}  // namespace scrivlet::standin
