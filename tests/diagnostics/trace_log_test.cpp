#include "diagnostics/trace_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mglobal.h"
#include "tests/support/traced_test.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TraceLog : public testing::TracedTest {};

TEST_F(TraceLog, LineFormat) {
  struct Row {
    String procedure, message, line;
  } rows[] = {
      {u"init()", u"xmlfile: C:\\X\\ScrivletINI.xml",
       u"Method: init()     Message: xmlfile: C:\\X\\ScrivletINI.xml"},
      {u"", u"", u"Method:      Message: "},
      {u"a\r\nb", u"c\r\nd", u"Method: a\r\nb     Message: c\r\nd"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.line));
    EXPECT_EQ(traceLine(row.procedure, row.message), row.line);
  }
  EXPECT_EQ(traceLine(u"", u"").size(), 22u);
}

// The text's breaks left out as the call sites once did with a copy of it: every CR LF of
// the text, left to right, and none of the label's.
TEST_F(TraceLog, ALineOfOneLineLeavesOutTheTextsBreaksOnly) {
  struct Row {
    String label, text, line;
  } rows[] = {
      {u"Full Method Text: ", u"int f(int a,\r\n int b);\r\n", u"Method: p     Message: Full Method Text: int f(int a, int b);"},
      {u"L\r\n", u"\r\r\n\n", u"Method: p     Message: L\r\n\r\n"},
      {u"", u"", u"Method: p     Message: "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.line));
    traceLogOneLine(u"p", row.label, row.text);
    EXPECT_EQ(app->output.back(), row.line);
    EXPECT_EQ(app->output.back(), traceLine(u"p", row.label + replaceAll(row.text, kCrLf, u"")));
  }
}

TEST_F(TraceLog, AMessageOfPartsIsThePartsOneAfterTheOther) {
  traceLog(u"p", {u"Current Line: [", u" a\r\n", u"]"});
  traceLog(u"p", {});
  EXPECT_THAT(app->output, ElementsAre(u"Method: p     Message: Current Line: [ a\r\n]", u"Method: p     Message: "));
  EXPECT_THAT(traceFile(), ElementsAre(u"Method: p     Message: Current Line: [ a\r\n]", u"Method: p     Message: "));
}

TEST_F(TraceLog, WritesTheOutputWindowThenTheTraceFileOpeningItForEachLine) {
  traceLog(u"init()", u"one");
  traceLog(u"save()", u"two");
  EXPECT_THAT(app->output, ElementsAre(u"Method: init()     Message: one", u"Method: save()     Message: two"));
  EXPECT_THAT(traceFile(), ElementsAre(u"Method: init()     Message: one", u"Method: save()     Message: two"));
  EXPECT_EQ(files->opens, 2);
  EXPECT_EQ(files->closes, 2);
}

TEST_F(TraceLog, AFailingOutputWindowEndsBeforeTheTraceFile) {
  app->outputFailure = Error(-2147467259, u"IDE", u"Unspecified error");
  EXPECT_THROW(traceLog(u"p", u"m"), Error);
  EXPECT_EQ(files->opens, 0);
}

TEST_F(TraceLog, AnUnwritableTraceFileFailsTheCallerAfterTheOutputWindowGotTheLine) {
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  try {
    traceLog(u"Scrivlet()", u"starting documenting method");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
    EXPECT_EQ(error.description(), u"Permission denied");
  }
  EXPECT_THAT(app->output, ElementsAre(u"Method: Scrivlet()     Message: starting documenting method"));
  EXPECT_THAT(traceFile(), IsEmpty());
}

TEST_F(TraceLog, WithoutAFileSystemObjectTheCallerFails) {
  setFileSystemObjectFactory({});
  try {
    traceLog(u"p", u"m");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 429);
  }
  EXPECT_EQ(app->output.size(), 1u);
}

}  // namespace
}  // namespace scrivlet
