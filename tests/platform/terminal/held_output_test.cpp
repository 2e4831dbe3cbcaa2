#include "platform/terminal/held_output.h"

#include <gtest/gtest.h>

#include <sstream>

namespace scrivlet::standin {
namespace {

TEST(HeldOutput, WritesThroughUntilHeldThenAllItKeptInOrderWhenLetGo) {
  std::ostringstream screen;
  HeldOutput output(screen);
  output.stream() << "before\n" << std::flush;
  EXPECT_EQ(screen.str(), "before\n");

  output.hold();
  output.stream() << "one " << 2 << '\n';
  output.stream().write("three\n", 6);
  output.stream() << std::flush;
  EXPECT_EQ(screen.str(), "before\n") << "nothing lands on the screen while it is held";

  output.release();
  EXPECT_EQ(screen.str(), "before\none 2\nthree\n");
  output.stream() << "after\n";
  EXPECT_EQ(screen.str(), "before\none 2\nthree\nafter\n");
}

}  // namespace
}  // namespace scrivlet::standin
