#include "studio/direct_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

#include "addin/mglobal.h"
#include "platform/linux/headless_dialog_view.h"
#include "studio/session/host_error.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"
#include "tests/support/failure_kinds.h"
#include "tests/support/traced_test.h"

namespace scrivlet::studio {
namespace {

class DirectBindingTest : public scrivlet::testing::TracedTest {
 protected:
  // As the IDE unloading the add-in: its commands object holds the application too.
  void TearDown() override {
    standin->removeAddIn();
    TracedTest::TearDown();
  }

  std::ostringstream screen;
  std::shared_ptr<standin::StandinApplication> standin =
      std::make_shared<standin::StandinApplication>(u"C:\\IDE", screen);
  DirectBinding binding;
};

std::int32_t errorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.number();
  }
  return 0;
}

TEST_F(DirectBindingTest, InvokesTheCommandsMethodsByNameOnTheObjectGivenToSetAddInInfo) {
  EXPECT_EQ(binding.connect(standin, -1, 1), -1);
  ASSERT_NE(standin->addInInfo(), nullptr);

  EXPECT_EQ(errorNumberOf([&] { binding.invoke(u"scrivlet"); }), 0);  // no document: nothing
  EXPECT_EQ(errorNumberOf([&] { binding.invoke(u"CustomizeDoc"); }), 429);  // no dialog view
  EXPECT_EQ(errorNumberOf([&] { binding.invoke(u"hasActiveDocument"); }), -2147352570);
  EXPECT_EQ(errorNumberOf([&] { binding.invoke(u"Nothing"); }), -2147352570);
}

TEST_F(DirectBindingTest, NothingCanBeInvokedOrDisconnectedBeforeAConnection) {
  EXPECT_EQ(errorNumberOf([&] { binding.invoke(u"Scrivlet"); }), 91);
  EXPECT_EQ(errorNumberOf([&] { binding.disconnect(0); }), 91);
}

TEST_F(DirectBindingTest, EachConnectionIsANewAddInAndTheFailedOneStaysUntilDisconnected) {
  EXPECT_EQ(errorNumberOf([&] { binding.connect(standin, -1, 40000); }), 6);
  // The failed add-in still hears the shutdown, and has no tag set to save.
  EXPECT_NO_THROW(standin->fireBeforeApplicationShutDown());
  EXPECT_EQ(errorNumberOf([&] { binding.disconnect(0); }), 0);

  binding.connect(standin, 0, 1);
  const auto first = standin->addInInfo();
  binding.disconnect(0);
  standin->removeAddIn();
  binding.connect(standin, 0, 1);
  EXPECT_NE(standin->addInInfo(), first);
  binding.disconnect(0);
}

// The add-in tells the user that it cannot read its tag file at its connection; the message
// box, its own port, throws.
TEST_F(DirectBindingTest, WhatTheAddInThrowsReachesTheIdeAsTheComBarrierMakesIt) {
  setLoomtreeFactory({});
  scrivlet::testing::expectEachKindFailsAsItsError(
      [&](const scrivlet::testing::FailureKind& kind) {
        setMessageBoxHandler([&](const String&, const String&, MessageBoxIcon) { std::rethrow_exception(kind.failure); });
        binding.connect(standin, -1, 1);
      },
      [&] {
        setMessageBoxHandler({});
        binding.disconnect(0);
        standin->removeAddIn();
      });
}

// What the host raises inside the call, from its dialog's user or the person's terminal, is
// the host's failure and leaves the call as it is, as studio.exe rethrows its window user's.
TEST_F(DirectBindingTest, TheHostsOwnFailuresLeaveTheAddInAsTheyAre) {
  setLoomtreeFactory({});
  const struct {
    const char* name;
    std::exception_ptr failure;
  } rows[] = {
      {"HostError", std::make_exception_ptr(HostError("no dialog is open"))},
      {"DialogActionError", std::make_exception_ptr(standin::DialogActionError("the tag list has no item \"X\""))},
      {"HostFailure", std::make_exception_ptr(standin::HostFailure("the terminal of standard input has gone"))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    setMessageBoxHandler([&](const String&, const String&, MessageBoxIcon) { std::rethrow_exception(row.failure); });
    try {
      binding.connect(standin, -1, 1);
      ADD_FAILURE() << "connected";
    } catch (const Error& error) {
      ADD_FAILURE() << "became error " << error.number();
    } catch (const standin::HostFailure& raised) {
      try {
        std::rethrow_exception(row.failure);
      } catch (const standin::HostFailure& thrown) {
        EXPECT_EQ(typeid(raised), typeid(thrown));  // as it was thrown, not made another
        EXPECT_STREQ(raised.what(), thrown.what());
      }
    }
    setMessageBoxHandler({});
    binding.disconnect(0);
    standin->removeAddIn();
  }
}

}  // namespace
}  // namespace scrivlet::studio
