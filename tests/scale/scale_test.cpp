// Large work: documents of 100,000 lines, signature lines of 32,767 and 40,000 characters,
// 10,000 blanks before a return type, 26 template parameters, parameter counts at the
// 16-bit limit. Each runs to its end (CTest's timeout bounds the whole), crashes nothing,
// and answers a 16-bit limit as an overflow or the splitter's failure where the add-in's
// numbers are 16-bit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "parsing/c_method_parser.h"
#include "tests/faults/fault_fixture.h"
#include "tests/realcode/documented_lines.h"
#include "tests/realcode/documenting_run.h"
#include "tests/support/traced_test.h"

namespace scrivlet::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const String kSignature = u"bool func(int nF, int nS);";

// `count` lines "int vN;", line `at` replaced by `signature`.
std::string documentOf(std::size_t count, std::size_t at, const String& signature) {
  std::string bytes;
  for (std::size_t line = 1; line <= count; ++line) {
    bytes += line == at ? toUtf8(signature) : "int v" + std::to_string(line) + ";";
    bytes += "\n";
  }
  return bytes;
}

String traced(const char16_t* procedure, const String& message) {
  return u"Method: " + String(procedure) + u"     Message: " + message;
}

std::size_t linesOf(const String& text) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
}

// "void f(int p1, int p2, ...)" with the last name padded so the line is `length` long.
String plainSignature(std::size_t length) {
  String text = u"void f(int p1";
  for (int i = 2; text.size() + 32 < length; ++i) text += u", int p" + decimal(i);
  text += u", int last";
  return text + String(length - text.size() - 1, u'x') + u")";
}

std::size_t parametersOf(const String& signature) {
  return 1 + static_cast<std::size_t>(std::count(signature.begin(), signature.end(), u','));
}

struct Expected {
  std::size_t headerLines;  // lines typed; 0: the document stays as it was
  String lastTrace;         // the run's last trace line
};

void expectRun(const DocumentingRun& run, std::size_t caretLine, const Expected& expected) {
  ASSERT_FALSE(run.failure) << run.failure->what();
  EXPECT_EQ(documentedLinesProblem(run.before, caretLine, run.after), "");
  EXPECT_EQ(linesOf(run.after) - linesOf(run.before), expected.headerLines);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back(), expected.lastTrace);
}

const String kDocumented = traced(u"documentCurrentMethod()", u"Method End");
const String kOverflowAfterTyping = traced(u"documentCurrentMethod()", u"Error: Overflow");
const String kRejected = traced(u"parseMethod()", u"String is not a method, ignore request");

TEST(Scale, AHundredThousandLinesAnswerTheSixteenBitLineNumbers) {
  struct Row {
    std::size_t caretLine;
    Expected expected;
  } rows[] = {
      {1, {7, kDocumented}},
      {32767, {7, kDocumented}},  // only the start line and the difference are 16-bit
      {32768, {0, kRejected}},    // the start line does not fit
      {100000, {0, kRejected}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caretLine);
    const auto run = documentInProcess(documentOf(100000, row.caretLine, kSignature), row.caretLine);
    expectRun(run, row.caretLine, row.expected);
    if (row.expected.headerLines == 0) {
      EXPECT_THAT(run.trace, Contains(traced(u"extractMethodText()", u"Error: Overflow")));
    }
  }
}

TEST(Scale, SignatureLinesOf32767And40000Characters) {
  const String head = u"void f(std::vector<int> v, int ";
  struct Row {
    const char* name;
    String signature;
    Expected expected;
  } rows[] = {
      {"32767 plain", plainSignature(32767), {parametersOf(plainSignature(32767)) + 5, kDocumented}},
      {"40000 plain", plainSignature(40000), {parametersOf(plainSignature(40000)) + 5, kDocumented}},
      // Every comma of the template walk stands within 16-bit positions.
      {"32767 with a template", head + String(32767 - head.size() - 1, u'x') + u")", {7, kDocumented}},
      // The walk's second comma lies beyond position 32767: the overflow ends the parse.
      {"40000 with a template", head + String(40000 - head.size() - 8, u'x') + u", int n)",
       {0, kOverflowAfterTyping}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.signature.size() == 32767 || row.signature.size() == 40000);
    expectRun(documentInProcess(documentOf(3, 2, row.signature), 2), 2, row.expected);
  }
}

TEST(Scale, ParameterCountsAtTheSixteenBitLimit) {
  const auto list = [](int count) {
    String text = u"void f(int p1";
    for (int i = 2; i <= count; ++i) text += u", int p" + decimal(i);
    return text + u")";
  };
  struct Row {
    int parameters;
    Expected expected;
  } rows[] = {
      // 32762 parameter lines and five more: lines to go up 32767, the most that fits.
      {32762, {32767, kDocumented}},
      {32763, {32768, kOverflowAfterTyping}},
      // 32768 fields: the splitter's count does not fit, before anything is typed.
      {32768, {0, traced(u"documentCurrentMethod()", u"Error: CStringSplitter component failure")}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.parameters);
    expectRun(documentInProcess(documentOf(1, 1, list(row.parameters)), 1), 1, row.expected);
  }
}

TEST(Scale, TwentySixTemplateParameters) {
  const auto templated = [](int count) {
    String text = u"void f(std::vector<int> p1";
    for (int i = 2; i <= count; ++i) text += u", std::vector<int> p" + decimal(i);
    return text + u")";
  };
  String arguments = u"int";
  for (int i = 2; i <= 26; ++i) arguments += u", std::map<int, long>";
  struct Row {
    const char* name;
    String signature;
    std::size_t parameterLines;
  } rows[] = {
      {"26 parameters", templated(26), 26},
      {"27 parameters give the first 26", templated(27), 26},
      {"one parameter of 26 template arguments", u"void f(std::tuple<" + arguments + u"> t, int n)", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    expectRun(documentInProcess(documentOf(3, 2, row.signature), 2), 2, {row.parameterLines + 5, kDocumented});
  }
}

class ScaleParser : public TracedTest {};

TEST_F(ScaleParser, TenThousandBlanksBeforeTheReturnTypeAreTracedOneByOne) {
  CMethodParser parser;
  String method = String(10000, u' ') + u"int f(int a)";

  ASSERT_TRUE(parser.parseMethod(method));

  EXPECT_EQ(parser.RetVal(), u"int");
  const auto entries = traceEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), u"myTrimLeft()|removing space"), 10000);
}

TEST(Scale, TenThousandBlanksAfterATabBeforeTheReturnTypeAreDocumented) {
  // The extraction trims blanks, not the tab, so all 10,000 reach the return type's trim.
  const auto signature = u"\t" + String(10000, u' ') + u"int f(int a)";
  const auto run = documentInProcess(documentOf(3, 2, signature), 2);

  expectRun(run, 2, {6, kDocumented});
  EXPECT_THAT(toUtf8(run.after), HasSubstr("Return Value: int - N.A. \r\n"));
  EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), traced(u"myTrimLeft()", u"removing space")), 10000);
}

class ScaleStudio : public StudioFaults {};

TEST_F(ScaleStudio, AHundredThousandLineFileThroughTheStudio) {
  writeTagFile(installedTagFile());
  auto bytes = documentOf(100000, 32767, kSignature);
  bytes.replace(bytes.rfind("int v100000;"), 12, toUtf8(kSignature));
  const auto file = write("big.cpp", bytes);

  const auto run = studio({"document", file.string(), "--line", "32767"});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 1000);
  const auto after = readBytes(file);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n') - std::count(bytes.begin(), bytes.end(), '\n'), 7);

  // Beyond the IDE's reach `document` refuses before anything starts; a session that puts
  // the caret there all the same meets the add-in's overflow, as in the IDE.
  const auto beyond = write("beyond.cpp", bytes);
  const auto refused = studio({"document", beyond.string(), "--line", "100000"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "studio: line 100000 is beyond the last line the IDE can reach (32767)\n");
  EXPECT_EQ(readBytes(beyond), bytes);
  const auto script = write("beyond.txt", "connect\nopen beyond.cpp\ncaret 100000\ncommand Scrivlet\nwrite\n");
  const auto session = studio({"-q", "run", script.string()});
  EXPECT_EQ(session.status, 0) << session.err.substr(0, 1000);
  EXPECT_EQ(readBytes(beyond), bytes);
  EXPECT_THAT(readBytes(traceFile()), HasSubstr(toUtf8(traced(u"extractMethodText()", u"Error: Overflow"))));
}

// The tag set asks for "Tags" once per child; behind 600,000 other elements that must not
// cost a search through them each time (the child's timeout bounds it).
TEST_F(ScaleStudio, ThirtyThousandTagsBehindSixHundredThousandElementsLoad) {
  std::string bytes = "<?xml version=\"1.0\"?>\n<Settings>";
  for (int i = 0; i < 600000; ++i) bytes += "<j/>";
  bytes += "<Tags>";
  for (int i = 1; i <= 30000; ++i) bytes += "<Tag Name=\"T" + std::to_string(i) + "\" Val=\"\"/>";
  bytes += "</Tags></Settings>\n";
  writeTagFile(bytes);
  ChildLimits limits;
  limits.timeout = std::chrono::seconds(90);

  const auto run = script("connect\nshutdown\ndisconnect\n", limits);

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 1000);
  EXPECT_THAT(readBytes(traceFile()), HasSubstr("Current tag: T30000\r\n"));
  EXPECT_THAT(readBytes(traceFile()), HasSubstr("Children Number: 30000\r\n"));
}

}  // namespace
}  // namespace scrivlet::testing
