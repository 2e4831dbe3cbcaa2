#include "platform/standin_ide/text_editor.h"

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
    } else if (verb == "SmartFormat") {
      doc.SmartFormat();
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

TEST(TextEditor, ReadsAndWritesFilesKeepingTheirBreaksAndEncoding) {
  struct Row {
    const char* name;
    std::string bytes;
    String text;
  } rows[] = {
      {"CRLF", "a\r\nb\r\n", u"a\r\nb\r\n"},
      {"LF", "a\nb\n", u"a\r\nb\r\n"},
      {"no break at the end", "a\nb", u"a\r\nb"},
      {"one line", "one line", u"one line"},
      {"empty", "", u""},
      {"breaks only", "\n\n", u"\r\n\r\n"},
      {"mixed", "a\nb\r\nc\nd\r\n", u"a\r\nb\r\nc\r\nd\r\n"},
      {"a CR alone is a character", "a\rb\r\r\n", u"a\rb\r\r\n"},
      {"UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80\n", u"caf\u00E9 \U0001F600\r\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFx\r\n", u"x\r\n"},
      {"Windows-1252", "// \xFC\xDF\xA9 \x80\x81\n", u"// \u00FC\u00DF\u00A9 \u20AC\u0081\r\n"},
      {"a mark before what is not UTF-8 stays its mark", "\xEF\xBB\xBFx\xFF\n", u"x\u00FF\r\n"},
      {"UTF-16 little endian", std::string("\xFF\xFE" "a\0\n\0\xAC\x20\r\0\n\0", 12), u"a\r\n\u20AC\r\n"},
      {"UTF-16 big endian", std::string("\xFE\xFF\0a\0\n", 6), u"a\r\n"},
      // A last byte that makes no pair stays where it is, after the text.
      {"UTF-16 of an odd length", std::string("\xFF\xFE" "a\0\n\0\x01", 7), u"a\r\n"},
      {"UTF-16's mark and one byte", "\xFF\xFE" "a", u""},
      {"UTF-16 big endian of an odd length", std::string("\xFE\xFF\0a\x7F", 5), u"a"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto doc = TextEditor::fromBytes(row.bytes);
    EXPECT_EQ(doc->text(), row.text);
    EXPECT_EQ(doc->caret(), 0u);
    EXPECT_EQ(doc->toBytes(), row.bytes);
  }
}

TEST(TextEditor, EveryByteOfAFileThatIsNotUtf8ComesBack) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(TextEditor::fromBytes(bytes)->toBytes(), bytes);
  EXPECT_EQ(TextEditor::fromBytes(bytes + bytes)->toBytes(), bytes + bytes);
}

// What the header types is written in the file's encoding, with the break of the line it
// was typed above; every other line keeps its own.
TEST(TextEditor, TypedLinesTakeTheBreakOfTheLineBelowThem) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t line;
    String typed;
    std::string written;
  } rows[] = {
      {"LF file", "x\n", 1, u"// one\r\n/* two\n", "// one\n/* two\nx\n"},
      {"above an LF line of a CRLF file", "a\r\nb\nc\r\n", 2, u"h\r\n", "a\r\nh\nb\nc\r\n"},
      {"above a CRLF line of an LF file", "a\nb\r\nc\n", 2, u"h\r\n", "a\nh\r\nb\r\nc\n"},
      {"above the last line, which has none: the break above",
       "a\nb", 2, u"h\r\ni\r\n", "a\nh\ni\nb"},
      {"no break anywhere: CRLF", "b", 1, u"h\r\n", "h\r\nb"},
      {"Windows-1252 file", "// \xE9t\xE9\nint f(int a);\n", 2, u"// \u00FC\r\n",
       "// \xE9t\xE9\n// \xFC\nint f(int a);\n"},
      {"UTF-16 file", std::string("\xFF\xFE" "b\0\n\0", 6), 1, u"\u4E2D\r\n",
       std::string("\xFF\xFE\x2D\x4E\n\0" "b\0\n\0", 10)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = open(row.bytes, row.line);
    doc->setText(row.typed);
    EXPECT_EQ(doc->toBytes(), row.written);
  }
}

// An editor that ends lines at a lone CR, as the language server's clients do: the CR is
// a line's break, and it comes back alone.
TEST(TextEditor, ALoneCrCanEndALine) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t line;
    String typed;
    std::string written;
  } rows[] = {
      {"below a lone CR", "int a; // x\rint f(int a);\nint g(int b);\n", 2, u"// f\r\n",
       "int a; // x\r// f\nint f(int a);\nint g(int b);\n"},
      {"above a line that a lone CR ends", "a\rb\rc", 2, u"h\r\n", "a\rh\rb\rc"},
      {"a lone CR last", "a\r\r", 3, u"h\r\n", "a\r\rh\r"},
      {"a CR LF stays one break", "a\r\nb\r", 2, u"h\r\n", "a\r\nh\rb\r"},
      {"in a text beyond U+00FF", "\xE4\xB8\xAD\rb\n", 2, u"h\r\n", "\xE4\xB8\xAD\rh\nb\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = TextEditor::fromBytes(row.bytes, LoneCr::EndsLine);
    EXPECT_EQ(doc->toBytes(), row.bytes);
    doc->moveToLine(row.line);
    doc->SelectLine();
    doc->Cancel();
    doc->moveToLine(row.line);
    doc->setText(row.typed);
    EXPECT_EQ(doc->toBytes(), row.written);
  }
  EXPECT_EQ(TextEditor::fromBytes("a\rb\n", LoneCr::EndsLine)->lineCount(), 3u);
  EXPECT_EQ(TextEditor::fromBytes("a\rb\n")->lineCount(), 2u);
}

// The lines an edit touched, told as where they were in the bytes opened and as they are
// written now, byte-order mark and all.
TEST(TextEditor, EditedLinesAreTheLinesTouched) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t line;
    String typed;
    bool overLine;  // the caret's line selected and typed over
    TextEditor::EditedLines edited;
  } rows[] = {
      {"lines put in", "a\nf();\n", 2, u"// x\n", false, {1, 1, "// x\n"}},
      {"a line typed over", "a\r\nf();\r\nz\r\n", 2, u"g();\r\n", true, {1, 2, "g();\r\n"}},
      {"the last line, which has no break", "a\nf()", 2, u"g()", true, {1, 2, "g()"}},
      {"the first line of a file with a mark", "\xEF\xBB\xBF" "f();\n", 1, u"// x\n", false,
       {0, 0, "\xEF\xBB\xBF// x\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = open(row.bytes, row.line);
    EXPECT_FALSE(doc->editedLines());
    if (row.overLine) doc->SelectLine();
    doc->setText(row.typed);
    const auto edited = doc->editedLines();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->firstLine, row.edited.firstLine);
    EXPECT_EQ(edited->endLine, row.edited.endLine);
    EXPECT_EQ(edited->bytes, row.edited.bytes);
  }
}

TEST(TextEditor, ABreakDeletedTakesItsKindAlong) {
  auto doc = open("a\r\n\nb\r\n", 2);
  doc->SelectLine();
  doc->Delete();
  EXPECT_EQ(doc->toBytes(), "a\r\nb\r\n");
  doc->moveToLine(1);
  doc->EndOfLine();
  doc->Delete();  // the CRLF of line 1
  EXPECT_EQ(doc->toBytes(), "ab\r\n");
}

TEST(TextEditor, WhatTheFilesEncodingCannotHoldIsRefused) {
  struct Row {
    const char* name;
    std::string bytes;
    String typed;
    std::string message;
  } rows[] = {
      {"a CJK character in Windows-1252", "x\xE9\n", u"// \u4E2D\r\n",
       "Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 1"},
      {"a character beyond 16 bits in Windows-1252", "a\r\nx\xFF\r\n", u"\U0001F600",
       "Windows-1252 cannot hold '\U0001F600' (U+1F600), typed at line 1"},
      {"a lone surrogate in UTF-8", "x\n", String(u"\xD800"), "UTF-8 cannot hold U+D800, typed at line 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = open(row.bytes);
    doc->setText(row.typed);
    try {
      doc->toBytes();
      ADD_FAILURE() << "written";
    } catch (const UnencodableText& refused) {
      EXPECT_EQ(refused.what(), row.message);
    }
  }
  auto doc = open("x\xE9\n");
  doc->setText(u"\u00E9\u20AC\u0081\r\n");
  EXPECT_EQ(doc->toBytes(), "\xE9\x80\x81\nx\xE9\n");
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

TEST(TextEditor, SmartFormatLinesTheSelectionUpWithItsLastLine) {
  struct Row {
    const char* name;
    std::string document;
    std::size_t from, lines;  // SelectLine on line `from`, then LineUp(extend) by lines - 1
    std::string expected;
  } rows[] = {
      {"blanks", "x;\r\n/*\r\n    f();\r\n}\r\n", 3, 3, "|    x;\r\n    /*\r\n    f();\r\n[}\r\n"},
      {"tabs stay tabs", "x;\r\n\t\tf();\r\n", 2, 2, "|\t\tx;\r\n\t\tf();\r\n["},
      {"blanks and tabs as they are", " \t x;\r\n\t  f();\r\n", 2, 2, "|\t  x;\r\n\t  f();\r\n["},
      {"no indentation", "    x;\r\n  * y;\r\nf();", 3, 3, "|x;\r\n* y;\r\nf();["},
      {"the lines outside stay", "{\r\n  a;\r\nx;\r\n    f();\r\n  b;\r\n}\r\n", 4, 2,
       "{\r\n  a;\r\n|    x;\r\n    f();\r\n[  b;\r\n}\r\n"},
      {"blank lines become empty", "x;\r\n \t \r\n  f();\r\n", 3, 3, "|  x;\r\n\r\n  f();\r\n["},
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

TEST(TextEditor, SmartFormatKeepsEachLinesBreak) {
  auto doc = open("a\nb\r\n  f();\n", 3);
  doc->SelectLine();
  lineUp(*doc, true, 2);
  doc->SmartFormat();
  EXPECT_EQ(doc->toBytes(), "  a\n  b\r\n  f();\n");
}

TEST(TextEditor, SmartFormatLeavesOutTheLineWhereTheSelectionEnds) {
  auto doc = open("a;\r\n\tb;\r\n  c;\r\n", 2);
  doc->SelectLine();  // line 2 whole: the selection ends at the start of line 3
  lineUp(*doc, true, 1);
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "|\ta;\r\n\tb;\r\n[  c;\r\n");
}

TEST(TextEditor, SmartFormatWithoutASelectionLeavesTheCaretsLineInPlace) {
  auto doc = open("{\r\n    a;\r\n  b;\r\n}\r\n", 3);
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "{\r\n    a;\r\n  |b;\r\n}\r\n");
}

TEST(TextEditor, SmartFormatOnALastLineWithoutABreak) {
  auto doc = open("x\r\n\tlast", 2);
  doc->SelectLine();
  lineUp(*doc, true, 1);
  doc->SmartFormat();
  EXPECT_EQ(render(*doc), "|\tx\r\n\tlast[");
  EXPECT_EQ(doc->toBytes(), "\tx\r\n\tlast");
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

// Files of several MiB go out in blocks; every block boundary falls behind a line feed, so
// that a break or a character beyond ASCII is never parted, whatever the encoding.
TEST(TextEditor, LargeFilesComeBackWholeInBlocks) {
  const auto lines = [](const std::string& line, const std::string& last) {
    std::string bytes;
    while (bytes.size() < (std::size_t{3} << 20)) bytes += line;
    return bytes + last;
  };
  const std::string utf16Line("a\0\r\0\n\0b\0\n\0", 10);
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"LF lines", lines("int a; // x\n", "end")},
      {"CRLF and LF lines", lines("int a;\r\nint b;\n", "\n")},
      {"UTF-8 beyond ASCII far in", lines("int a;\n", "// caf\xC3\xA9 \xF0\x9F\x98\x80\n") + lines("b\n", "")},
      {"Windows-1252", lines("// \xE9t\xE9\n", "\x80")},
      {"one line of 3 MiB", std::string(3 << 20, 'x') + "\n"},
      {"UTF-16 of an odd length", "\xFF\xFE" + lines(utf16Line, "\x01")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto doc = TextEditor::fromBytes(row.bytes);
    std::string streamed;
    std::size_t blocks = 0;
    doc->writeBytes([&](std::string_view block) {
      ++blocks;
      streamed += block;
    });
    EXPECT_TRUE(streamed == row.bytes);
    EXPECT_TRUE(doc->toBytes() == row.bytes);
    EXPECT_GT(blocks, row.name == std::string("one line of 3 MiB") ? 0u : 1u);
  }
  // A header typed far in, above an LF line of a CRLF file, takes that line's break.
  auto doc = open(lines("a\r\n", "b\nc\r\n"), 1 + (std::size_t{3} << 20) / 3);
  doc->setText(u"// \u00E9\r\n");
  std::string streamed;
  doc->writeBytes([&](std::string_view block) { streamed += block; });
  EXPECT_TRUE(streamed == lines("a\r\n", "// \xC3\xA9\nb\nc\r\n"));
}

// Nothing is handed to the writer when a typed character cannot be written.
TEST(TextEditor, WhatCannotBeWrittenIsRefusedBeforeTheFirstBlock) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += "// \xE9t\xE9\n";
  auto doc = open(bytes, 200000);
  doc->setText(u"// \u4E2D\r\n");
  std::size_t handed = 0;
  try {
    doc->writeBytes([&](std::string_view block) { handed += block.size(); });
    ADD_FAILURE() << "written";
  } catch (const UnencodableText& refused) {
    EXPECT_STREQ(refused.what(), "Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 200000");
  }
  EXPECT_EQ(handed, 0u);
}

// Changed is the text as against the one opened, not whether anything was done to it.
TEST(TextEditor, ChangedComparesTheTextWithTheOneOpened) {
  struct Row {
    const char* name;
    std::string steps;
    bool changed;
  } rows[] = {
      {"nothing done", "", false},
      {"only moved and selected", "SelectLine, LineUp+ 1, Cancel", false},
      {"a line typed", "Type x\r\n", true},
      {"a line typed and deleted again", "Type x\r\n, LineUp+ 1, Delete", false},
      {"a line deleted", "SelectLine, Delete", true},
      {"a line deleted and typed again", "SelectLine, Delete, Type bb\r\n", false},
      {"the same line typed over itself", "SelectLine, Type bb\r\n", false},
      {"indentation that stays", "SmartFormat", false},
      {"indentation changed", "SelectLine, LineUp+ 1, SmartFormat", true},
      {"typed below, then above", "GoToLine 3, Type x, GoToLine 1, Type y", true},
      {"typed below and deleted again, then a character replaced above",
       "GoToLine 3, Type x, GoToLine 3, Delete, GoToLine 1, Delete, Type z", true},
      {"typed above and deleted again, then a character replaced below",
       "GoToLine 1, Type x, GoToLine 1, Delete, GoToLine 3, Delete, Type z", true},
      {"typed below and above, both deleted again",
       "GoToLine 3, Type x, GoToLine 1, Type y, GoToLine 1, Delete, GoToLine 3, Delete", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto doc = open("  a\r\nbb\r\n\tc\r\n", 2);
    perform(*doc, row.steps);
    EXPECT_EQ(doc->changed(), row.changed);
  }
}

std::string openedBytes(const TextEditor& doc) {
  std::string bytes;
  doc.writeOpenedBytes([&](std::string_view block) { bytes += block; });
  return bytes;
}

// Whatever was typed, deleted or re-indented, the bytes the document was opened from come
// back as they were: each line's break, the encoding, its mark, a last odd byte.
TEST(TextEditor, TheOpenedBytesComeBackWhateverWasDone) {
  const std::string files[] = {
      "  a\nbb\r\n\tc\nd",
      "\xEF\xBB\xBF  a\r\nb\xC3\xA9\n\tc\r\n",
      "  a\n\xE9\r\n\tc\n\x81",
      std::string("\xFF\xFE \0 \0a\0\n\0b\0\r\0\n\0\t\0c\0\n\0\x01", 23),
      "a\rb\r\r\n\n\tc\r",
  };
  const std::string steps[] = {
      "Type // x\n// y\n",
      "GoToLine 3, Type // x\r\n, GoToLine 1, Type y",
      "SelectLine, Delete, Type z",
      "GoToLine 2, SelectLine, LineUp+ 1, Delete",
      "GoToLine 3, SelectLine, LineUp+ 2, SmartFormat",
      "GoToLine 4, EndOfLine, Type \n// last",
      "GoToLine 2, EndOfLine, Delete, Delete",
  };
  for (const auto& bytes : files) {
    for (const auto& step : steps) {
      SCOPED_TRACE(::testing::PrintToString(bytes) + ": " + step);
      auto doc = open(bytes, 2);
      perform(*doc, step);
      EXPECT_NE(doc->toBytes(), bytes) << "nothing was done";
      EXPECT_EQ(openedBytes(*doc), bytes);
    }
    EXPECT_EQ(openedBytes(*open(bytes)), bytes);
  }
  // Typed far into a file of several blocks, with a header of every break kind around it.
  std::string large;
  while (large.size() < (std::size_t{3} << 20)) large += "int a;\r\nint b; // \xC3\xA9\n";
  auto doc = open(large, 100001);
  doc->setText(u"// \u4E2D\r\n// x\r\n");
  std::size_t blocks = 0;
  doc->writeOpenedBytes([&](std::string_view) { ++blocks; });
  EXPECT_GT(blocks, 1u);
  EXPECT_TRUE(openedBytes(*doc) == large);
}

// A document decoded as its bytes come, in blocks parted anywhere (inside a character, a
// CRLF, a mark), is the one decoded whole: the same text, breaks and encoding.
TEST(TextEditor, BytesDecodedInBlocksMakeTheDocumentDecodedWhole) {
  const std::string files[] = {
      "",
      "a",
      "\xEF\xBB",
      "\xFF\xFE",
      "int a;\r\nb\n\rc\r",
      "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\n",
      "\xEF\xBB\xBF" "caf\xC3\xA9\r\n",
      // UTF-8 part of the way, even beyond ASCII, then a byte that is not: Windows-1252 throughout.
      "\xEF\xBB\xBF" "caf\xC3\xA9 \xF0\x9F\x98\x80\n\xE9t\xE9\n",
      "caf\xC3\xA9\n\xC3",
      // Read again, a text of characters below U+0100 gains some beyond (0x80 is U+20AC).
      "\xC3\x80 \xC2\x81\n\xFF",
      "a\nb\xE2\x82\xAC\xC3\xA9\n\xF4\x8F\xBF\xBF \xDF\xBF\xEF\xBF\xBD\r\n\xE9",
      "\x81\x8D\n\xFF",
      std::string("\xFF\xFE" "a\0\r\0\n\0\xAC\x20\x3D\xD8\x00\xDE\x01", 15),
      std::string("\xFE\xFF\0a\0\n\x20\xAC", 8),
  };
  const auto same = [](const DecodedDocument& blocks, const DecodedDocument& whole) {
    EXPECT_TRUE(blocks.text.view() == whole.text.view());
    EXPECT_EQ(blocks.crAdded, whole.crAdded);
    EXPECT_EQ(blocks.encoding.name(), whole.encoding.name());
    EXPECT_EQ(blocks.encoding.kind, whole.encoding.kind);
    EXPECT_EQ(blocks.encoding.byteOrderMark, whole.encoding.byteOrderMark);
    EXPECT_EQ(blocks.encoding.lastOddByte, whole.encoding.lastOddByte);
  };
  for (const auto& bytes : files) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const auto whole = decodeDocument(bytes);
    EXPECT_EQ(TextEditor::fromDecoded(decodeDocument(bytes))->toBytes(), bytes);
    for (std::size_t part = 0; part <= bytes.size(); ++part) {
      SCOPED_TRACE("parted at " + std::to_string(part));
      DocumentDecoder decoder;
      decoder.expect(bytes.size());
      decoder.add(std::string_view(bytes).substr(0, part));
      decoder.add(std::string_view(bytes).substr(part));
      same(decoder.finish(), whole);
      // The encoding alone, told without decoding, is the decoder's.
      EncodingOfBytes encoding;
      encoding.add(std::string_view(bytes).substr(0, part));
      encoding.add(std::string_view(bytes).substr(part));
      EXPECT_EQ(encoding.finish(), whole.encoding.kind);
    }
    DocumentDecoder byByte;
    EncodingOfBytes encodingByByte;
    for (const char byte : bytes) {
      byByte.add(std::string_view(&byte, 1));
      encodingByByte.add(std::string_view(&byte, 1));
    }
    same(byByte.finish(), whole);
    EXPECT_EQ(encodingByByte.finish(), whole.encoding.kind);
  }
}

// What could not be opened is given back as it came: a document decoded whole, and what a
// decoder stopped part of the way holds (the bytes decoded, then those not yet).
TEST(TextEditor, WhatWasDecodedComesBackAsTheBytesItWasReadFrom) {
  const std::string files[] = {
      "int a;\r\nb\n\rc\r",
      "\xEF\xBB\xBF" "caf\xC3\xA9 \xF0\x9F\x98\x80\n\xE9t\xE9\n",
      "caf\xC3\xA9\r\n\xC3",
      "\xC3\x80 \xC2\x81\n\xFF",
      "\x81\x8D\n\xFF",
      std::string("\xFF\xFE" "a\0\r\0\n\0\n\0\xAC\x20\x3D\xD8\x00\xDE\x01", 17),
      // Lines of many lengths, up to half a block, CRLF and LF mixed: blocks of a MiB or so.
      [] {
        std::string bytes;
        for (std::size_t length = 1; bytes.size() < (3u << 20); length = length * 3 % (1u << 19) + 1)
          bytes += std::string(length, 'x') + (length % 2 ? "\r\n" : "\n");
        return bytes + "\xC3\xA9";
      }(),
  };
  const auto written = [](const DecodedDocument& decoded, std::size_t& blocks) {
    std::string bytes;
    writeDecoded(decoded, [&](std::string_view block) {
      EXPECT_LE(block.size(), (3u << 20) / 2) << "not a block of about a MiB";
      bytes += block;
      ++blocks;
    });
    return bytes;
  };
  for (const auto& bytes : files) {
    SCOPED_TRACE(bytes.size() < 100 ? ::testing::PrintToString(bytes) : std::to_string(bytes.size()) + " bytes");
    std::size_t blocks = 0;
    EXPECT_TRUE(written(decodeDocument(bytes), blocks) == bytes);
    if (bytes.size() > (2u << 20)) {
      EXPECT_GT(blocks, 1u);
    }
    const auto step = std::max<std::size_t>(1, bytes.size() / 40);
    for (std::size_t part = 0; part <= bytes.size(); part += step) {
      SCOPED_TRACE("stopped at " + std::to_string(part));
      DocumentDecoder decoder;
      decoder.add(std::string_view(bytes).substr(0, part / 2));
      decoder.add(std::string_view(bytes).substr(part / 2, part - part / 2));
      const auto stopped = decoder.stop();
      EXPECT_TRUE(written(stopped.decoded, blocks) + stopped.undecoded == bytes.substr(0, part));
    }
  }
}

}  // namespace
}  // namespace scrivlet::standin
