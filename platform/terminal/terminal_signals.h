#pragma once
// Stand-in only: the signals that reach the person's terminal while a view of it is up.
// Ctrl-C (SIGINT), SIGTERM and SIGHUP are noted, and the terminal's next key is then
// TerminalKey::Kind::Interrupt, so that the view closes as its close box does and the
// session ends as usual; the process's status then says so (128 + the signal's number).
// They are held back but in waitForInput, so that one that comes just before the wait for
// a key is not lost in the wait (until a key came).
// Ctrl-\ (SIGQUIT) still ends the process at once, with the terminal's modes given back
// first. Curses installs handlers of its own only where none is set: these come first.
//   {
//     const TerminalSignals signals(STDIN_FILENO);   // before newterm()
//     signals.noteLeaving(leaveSequence);            // what puts the screen back
//     if (signals.waitForInput(STDIN_FILENO)) ...    // a byte to read; false: a signal came
//   }                                                // the handlers and the mask as they were
//   if (const int signal = TerminalSignals::interruption()) return 128 + signal;

#include <signal.h>
#include <termios.h>

#include <string>

namespace scrivlet::standin {

class TerminalSignals {
 public:
  explicit TerminalSignals(int terminal);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The bytes that take the terminal out of the screen's modes (keypad, mouse, alternate
  // screen), written on Ctrl-\ before the process ends.
  void noteLeaving(const std::string& bytes);

  // Waits until `fd` has a byte to read (or has hung up): true. False when a signal came
  // first, a noted one among them (then held back since before this call).
  bool waitForInput(int fd) const;

  // The number of the signal that interrupted this process's terminal, or 0.
  static int interruption();

 private:
  struct sigaction previous_[4];
  sigset_t maskBefore_;
};

}  // namespace scrivlet::standin
