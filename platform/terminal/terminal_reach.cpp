// Terminal::whyUnreachable and Terminal::leavingBytes: on their own, as term.h names its capabilities with macros
// ("columns", "lines") that would rename the rest of the terminal's code.
#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace scrivlet::standin {

std::optional<std::string> Terminal::whyUnreachable() {
  if (!::isatty(STDIN_FILENO)) return "standard input is not a terminal";
  const char* type = std::getenv("TERM");
  if (!type || !*type) return "TERM names no terminal type";
  int failure = 0;
  if (setupterm(type, STDIN_FILENO, &failure) != OK) {
    return "the terminal type '" + std::string(type) + "' is unknown";
  }
  const char* placeCursor = tigetstr("cup");
  const bool addressable = placeCursor != nullptr && placeCursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return "the terminal type '" + std::string(type) + "' cannot place the cursor";
  return std::nullopt;
}

// Of the terminal that is set up: the keypad and the mouse off, the cursor shown, the
// screen as it was before the alternate one.
std::string Terminal::leavingBytes() {
  std::string bytes;
  const auto add = [&bytes](const char* name) {
    const char* capability = tigetstr(name);
    if (capability != nullptr && capability != reinterpret_cast<char*>(-1)) bytes += capability;
  };
  const char* mouse = tigetstr("kmous");
  if (mouse != nullptr && mouse != reinterpret_cast<char*>(-1)) bytes += "\033[?1000l\033[?1006l";
  add("rmkx");
  add("cnorm");
  add("sgr0");
  add("rmcup");
  return bytes;
}

}  // namespace scrivlet::standin
