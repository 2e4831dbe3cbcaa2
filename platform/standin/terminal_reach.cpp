// Terminal::whyUnreachable: on its own, as term.h names its capabilities with macros
// ("columns", "lines") that would rename the rest of the terminal's code.
#include "platform/standin/terminal.h"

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

}  // namespace scrivlet::standin
