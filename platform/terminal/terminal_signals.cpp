#include "platform/terminal/terminal_signals.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace scrivlet::standin {
namespace {

constexpr int kNoted[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kQuit = SIGQUIT;

volatile sig_atomic_t interruptedBy = 0;

// What the Ctrl-\ handler needs, set before it is installed: it may only make system calls.
int terminalFd = -1;
struct termios modesBefore {};
bool modesKnown = false;
char leaving[256];
std::size_t leavingLength = 0;

extern "C" void noteInterruption(int signal) {
  if (interruptedBy == 0) interruptedBy = signal;
}

extern "C" void giveBackAndQuit(int signal) {
  if (leavingLength > 0) (void)!::write(terminalFd, leaving, leavingLength);
  if (modesKnown) ::tcsetattr(terminalFd, TCSANOW, &modesBefore);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A signal the process was started to ignore (nohup) stays ignored.
void install(int signal, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the read of the next key returns at once
  ::sigaction(signal, &action, &previous);
  if (previous.sa_handler == SIG_IGN) ::sigaction(signal, &previous, nullptr);
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal) {
  terminalFd = terminal;
  modesKnown = ::tcgetattr(terminal, &modesBefore) == 0;
  leavingLength = 0;
  for (std::size_t at = 0; at < std::size(kNoted); ++at) install(kNoted[at], &noteInterruption, previous_[at]);
  install(kQuit, &giveBackAndQuit, previous_[std::size(kNoted)]);
  sigset_t noted;
  sigemptyset(&noted);
  for (const int signal : kNoted) sigaddset(&noted, signal);
  ::pthread_sigmask(SIG_BLOCK, &noted, &maskBefore_);
}

// The mask first: a signal held back until now comes to the handler that notes it.
TerminalSignals::~TerminalSignals() {
  ::pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
  ::sigaction(kQuit, &previous_[std::size(kNoted)], nullptr);
  for (std::size_t at = 0; at < std::size(kNoted); ++at) ::sigaction(kNoted[at], &previous_[at], nullptr);
  leavingLength = 0;
}

void TerminalSignals::noteLeaving(const std::string& bytes) {
  leavingLength = 0;
  if (bytes.size() > sizeof leaving) return;
  std::memcpy(leaving, bytes.data(), bytes.size());
  leavingLength = bytes.size();
}

bool TerminalSignals::waitForInput(int fd) const {
  pollfd watched{fd, POLLIN, 0};
  return ::ppoll(&watched, 1, nullptr, &maskBefore_) > 0;
}

int TerminalSignals::interruption() { return interruptedBy; }

}  // namespace scrivlet::standin
