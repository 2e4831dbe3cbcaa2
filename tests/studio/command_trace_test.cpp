/*
 * Feeds CommandTrace the trace lines of a command, one at a time and in order, and checks what it
 * concludes from them. It answers two questions: why nothing was typed, put together from the
 * parser's input, its progress and the final error, and whether the command reached its end. No
 * parser runs here; the lines are made by hand in the trace file's format.
 */
#include "studio/actions/nothing_typed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivlet::studio {
namespace {

String line(StringView method, StringView message) {
  return u"Method: " + String(method) + u"     Message: " + String(message);
}

const String kRefused = line(u"documentCurrentMethod()", u"String is not a method, ignore request");

TEST(CommandTrace, TellsWhyFromTheLinesAsTheyCome) {
  struct Case {
    const char* name;
    std::vector<String> lines;
    String why;
  };
  // The number of "Current Param Extracted" lines tells which parameter the parser stopped at: in
  // "int a, int, char c" one was taken, so the second, "int", is named. A refusal is explained by
  // the latest initial line, as a comment or as a signature without its ")", unless a "Full Method
  // Text" line shows that the text was taken out whole. The last case has no error line, so the
  // reason rests on the signature alone.
  const std::vector<Case> cases = {
      {"a parameter without a name, after one the parser took",
       {line(u"parseMethod()", u"Method Start, Input Param: int g(int a, int, char c)"),
        line(u"extractNonTemplateParams()", u"Current Param Extracted: a"),
        line(u"documentCurrentMethod()", u"Error: CStringSplitter component failure")},
       u"a parameter has no name ('int'): CStringSplitter component failure"},
      {"the later signature is the one read",
       {line(u"parseMethod()", u"Method Start, Input Param: f(long)"),
        line(u"parseMethod()", u"Method Start, Input Param: g(int)"),
        line(u"documentCurrentMethod()", u"Error: CStringSplitter component failure")},
       u"a parameter has no name ('int'): CStringSplitter component failure"},
      {"a template's list is not split",
       {line(u"parseMethod()", u"Method Start, Input Param: g(A<int, int>)"),
        line(u"documentCurrentMethod()", u"Error: CStringSplitter component failure")},
       u"a parameter has no name: CStringSplitter component failure"},
      {"a comment behind blanks and line breaks",
       {line(u"extractMethodText()", u"Initial Line:   \r\n  // x\r\n"), kRefused},
       u"the line starts with a comment: String is not a method, ignore request"},
      {"a lone CR before the comment is no break",
       {line(u"extractMethodText()", u"Initial Line: \r\r\n\n// x"), kRefused},
       u"no ')' within the 27 lines from here: String is not a method, ignore request"},
      {"a later initial line that is code",
       {line(u"extractMethodText()", u"Initial Line: // x"), line(u"extractMethodText()", u"Initial Line: int f("),
        kRefused},
       u"no ')' within the 27 lines from here: String is not a method, ignore request"},
      {"taken out whole without '('",
       {line(u"extractMethodText()", u"Full Method Text: x);"), kRefused},
       u"the signature holds no '(': String is not a method, ignore request"},
      {"an error without a known cause",
       {line(u"documentCurrentMethod()", u"Error: Overflow x")}, u"Overflow x"},
      {"no word from the parser",
       {line(u"parseMethod()", u"Method Start, Input Param: void f(int a = g(1), int b)")},
       u"a second '(' stands before the first ')' (a call in a default value?), which the add-in cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh object, because the answer depends on all the lines read so far.
    CommandTrace trace;
    for (const auto& l : c.lines) trace.read(l);
    EXPECT_EQ(toUtf8(trace.whyNothingWasTyped()), toUtf8(c.why));
    EXPECT_FALSE(trace.ranToItsEnd());
  }
}

TEST(CommandTrace, NamesTheParameterTheParserStoppedAtInAListOfTensOfThousands) {
  String list;
  // The numbering starts at 0, so the number in a name equals the count of parameters before it.
  for (int i = 0; i < 40000; ++i) list += (i ? u", int p" : u"int p") + fromUtf8(std::to_string(i));
  // With 32767 taken, the parser stopped at the 32768th parameter, an ordinal beyond the signed
  // 16-bit range.
  for (const int taken : {0, 32766, 32767}) {
    SCOPED_TRACE(taken);
    CommandTrace trace;
    trace.read(line(u"parseMethod()", u"Method Start, Input Param: void f(" + list + u");"));
    // Each line carries the same name "p", so only the number of lines can lead to the right
    // parameter.
    for (int i = 0; i < taken; ++i) trace.read(line(u"extractNonTemplateParams()", u"Current Param Extracted: p"));
    trace.read(line(u"documentCurrentMethod()", u"Error: CStringSplitter component failure"));
    EXPECT_EQ(toUtf8(trace.whyNothingWasTyped()),
              "a parameter has no name ('int p" + std::to_string(taken) + "'): CStringSplitter component failure");
  }
}

TEST(CommandTrace, RanToItsEndOnlyOnTheCommandsOwnLastLine) {
  // The whole line has to match: a trailing blank, another method's "Method End" or a character in
  // front is not the command's end.
  const struct {
    String line;
    bool ended;
  } cases[] = {
      {line(u"documentCurrentMethod()", u"Method End"), true},
      {line(u"documentCurrentMethod()", u"Method End "), false},
      {line(u"writeDocumentation()", u"Method End"), false},
      {u"x" + line(u"documentCurrentMethod()", u"Method End"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.line));
    CommandTrace trace;
    trace.read(c.line);
    EXPECT_EQ(trace.ranToItsEnd(), c.ended);
  }
}

}  // namespace
}  // namespace scrivlet::studio
