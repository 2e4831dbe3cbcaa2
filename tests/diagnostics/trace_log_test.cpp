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
