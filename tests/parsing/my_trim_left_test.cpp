#include "parsing/my_trim_left.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/error.h"
#include "tests/parsing/raised_error.h"
#include "tests/support/traced_test.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAreArray;
using testing::raisedError;

class MyTrimLeft : public testing::TracedTest {};

TEST_F(MyTrimLeft, DropsOneBlankOrTabThenTheBlanksBehindIt) {
  const String space = u"myTrimLeft()|removing space";
  const String tab = u"myTrimLeft()|removing tab";
  struct Row {
    String text, trimmed;
    std::vector<String> trace;
  } rows[] = {
      {u"int", u"int", {}},
      {u"", u"", {}},
      {u"  int ", u"int ", {space, space}},
      {u"   ", u"", {space, space, space}},
      {u"\t\tint", u"\tint", {tab}},
      {u"\t  int", u"int", {tab, space, space}},
      {u" \tint", u"\tint", {space}},
      {u"\r\nint", u"\r\nint", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.text));
    files->lines.clear();
    EXPECT_EQ(myTrimLeft(row.text), row.trimmed);
    EXPECT_THAT(traceEntries(), ElementsAreArray(row.trace));
  }
}

TEST_F(MyTrimLeft, AFailingTracePassesOutUnchanged) {
  const Error denied(70, u"Scrivlet", u"Permission denied");
  files->openFailure = denied;
  EXPECT_EQ(raisedError([] { myTrimLeft(u" int"); }), denied);
  EXPECT_EQ(myTrimLeft(u"int"), u"int");
}

}  // namespace
}  // namespace scrivlet
