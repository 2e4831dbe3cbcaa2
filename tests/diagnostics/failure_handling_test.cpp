#include "diagnostics/failure_handling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "tests/support/failure_kinds.h"
#include "tests/support/traced_test.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FailureHandling : public testing::TracedTest {};

TEST_F(FailureHandling, EveryKindOfExceptionIsHandledAsAnError) {
  for (const auto& kind : testing::failureKinds()) {
    SCOPED_TRACE(kind.name);
    const Error caught = handlingFailures([&]() -> Error { std::rethrow_exception(kind.failure); },
                                          [](const Error& error) { return error; });
    EXPECT_EQ(caught.number(), kind.number);
    EXPECT_EQ(caught.description(), kind.description);
    EXPECT_EQ(caught.source(), kind.source);
  }
}

TEST_F(FailureHandling, ABodyThatSucceedsGivesItsResultAndTheHandlerDoesNotRun) {
  bool handled = false;
  const auto result = handlingFailures([] { return String(u"text"); },
                                       [&](const Error&) {
                                         handled = true;
                                         return String(u"neutral");
                                       });
  EXPECT_EQ(result, u"text");
  EXPECT_FALSE(handled);
  EXPECT_EQ(tracingFailures(u"p()", [] { return 3; }), 3);
  EXPECT_THAT(traceFile(), IsEmpty());
}

TEST_F(FailureHandling, ATracedFailureKeepsWhatWasDoneAndGivesTheNeutralResult) {
  for (const auto& kind : testing::failureKinds()) {
    SCOPED_TRACE(kind.name);
    files->lines.clear();
    const auto failing = [&] { std::rethrow_exception(kind.failure); };
    const auto text = tracingFailures(u"text()", [&] {
      traceLog(u"text()", u"Start");
      failing();
      return String(u"never");
    });
    const auto flag = tracingFailures(u"flag()", [&] {
      failing();
      return true;
    });
    const auto node = tracingFailures(u"node()", [&] {
      failing();
      return std::make_shared<int>(1);
    });
    tracingFailures(u"nothing()", failing);

    EXPECT_EQ(text, u"");
    EXPECT_FALSE(flag);
    EXPECT_EQ(node, nullptr);
    const auto error = u"Error: " + kind.description;
    EXPECT_THAT(traceEntries(), ElementsAre(u"text()|Start", u"text()|" + error, u"flag()|" + error,
                                            u"node()|" + error, u"nothing()|" + error));
  }
}

TEST_F(FailureHandling, AFailingTraceOfTheHandlersLinePassesOut) {
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  try {
    tracingFailures(u"save()", [] { throw std::bad_alloc(); });
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
  }
  EXPECT_THAT(app->output, ElementsAre(u"Method: save()     Message: Error: Out of memory"));
}

}  // namespace
}  // namespace scrivlet
