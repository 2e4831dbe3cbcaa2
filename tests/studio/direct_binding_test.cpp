#include "studio/direct_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "addin/mglobal.h"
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

}  // namespace
}  // namespace scrivlet::studio
