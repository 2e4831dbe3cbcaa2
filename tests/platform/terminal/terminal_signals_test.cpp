#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace scrivlet::standin {
namespace {

// What the wait for a key gives in a process of its own (the noted signal stays noted):
// 0 when `arrive` ends it with `waited` and the noted signal `noted`. A signal that comes
// between the look at what was noted and the wait must end the wait, not wait for a key;
// SIGALRM ends a wait that never returns.
int waitAfter(void (*arrive)(int fd), bool waited, int noted) {
  int fds[2];
  if (::pipe(fds) != 0) return 2;
  ::alarm(10);
  bool returned = false;
  {
    const TerminalSignals signals(fds[0]);
    arrive(fds[1]);
    returned = signals.waitForInput(fds[0]);
  }
  return returned == waited && TerminalSignals::interruption() == noted ? 0 : 1;
}

TEST(TerminalSignals, ANotedSignalJustBeforeTheWaitForAKeyEndsTheWaitAndAByteEndsItTooNoting) {
  const struct {
    const char* what;
    void (*arrive)(int fd);
    bool waited;  // a byte to read
    int noted;
  } rows[] = {
      {"a byte", [](int fd) { (void)!::write(fd, "k", 1); }, true, 0},
      {"SIGTERM", [](int) { ::kill(::getpid(), SIGTERM); }, false, SIGTERM},
      {"SIGHUP", [](int) { ::kill(::getpid(), SIGHUP); }, false, SIGHUP},
      {"Ctrl-C", [](int) { ::kill(::getpid(), SIGINT); }, false, SIGINT},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EXIT(::_exit(waitAfter(row.arrive, row.waited, row.noted)), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace scrivlet::standin
