#include "platform/terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/standin_ide/host_failure.h"
#include "platform/terminal/terminal_signals.h"

namespace scrivlet::standin {
namespace {

// How long the bytes of one key's sequence may be apart, as over a slow link; Esc alone
// waits this long to be the close box.
constexpr int kEscapeDelayMilliseconds = 400;

attr_t attributesOf(CellLook look) {
  return (look.strong ? A_BOLD : A_NORMAL) | (look.underlined ? A_UNDERLINE : A_NORMAL) |
         (look.reversed ? A_REVERSE : A_NORMAL);
}

using Kind = TerminalKey::Kind;

struct KeyCode {
  int code;
  Kind kind;
};

// The keys that curses reports as function keys, and the control characters that are keys.
constexpr KeyCode kFunctionKeys[] = {
    {KEY_RESIZE, Kind::Resize},       {KEY_BTAB, Kind::BackTab}, {KEY_ENTER, Kind::Enter},
    {KEY_BACKSPACE, Kind::Backspace}, {KEY_DC, Kind::Delete},    {KEY_LEFT, Kind::Left},
    {KEY_RIGHT, Kind::Right},         {KEY_UP, Kind::Up},        {KEY_DOWN, Kind::Down},
    {KEY_HOME, Kind::Home},           {KEY_END, Kind::End},      {KEY_PPAGE, Kind::PageUp},
    {KEY_NPAGE, Kind::PageDown},      {KEY_SLEFT, Kind::ShiftLeft}, {KEY_SRIGHT, Kind::ShiftRight},
    {KEY_SHOME, Kind::ShiftHome},     {KEY_SEND, Kind::ShiftEnd},
};
constexpr KeyCode kControlKeys[] = {
    {'\t', Kind::Tab},       {'\r', Kind::Enter},     {'\n', Kind::Enter},     {0x1B, Kind::Escape},
    {0x08, Kind::Backspace}, {0x7F, Kind::Backspace}, {0x0C, Kind::Repaint},
};

// The keys of sequences that the terminal type's description may lack (tmux's keypad
// Enter is ESC O M): after ESC [ (CSI) or ESC O (SS3), by their last byte.
constexpr KeyCode kSequenceEnds[] = {
    {'A', Kind::Up},   {'B', Kind::Down}, {'C', Kind::Right}, {'D', Kind::Left},
    {'H', Kind::Home}, {'F', Kind::End},  {'Z', Kind::BackTab}, {'M', Kind::Enter},
};
// CSI n ~, by n.
constexpr KeyCode kNumberedKeys[] = {
    {1, Kind::Home}, {2, Kind::Other}, {3, Kind::Delete},   {4, Kind::End},
    {5, Kind::PageUp}, {6, Kind::PageDown}, {7, Kind::Home}, {8, Kind::End},
};
// The keypad's characters in its application mode: ESC O p is 0, ESC O j is '*'.
constexpr char kKeypadFinals[] = "pqrstuvwxyjklmnoX";
constexpr char kKeypadCharacters[] = "0123456789*+,-./=";

TerminalKey key(Kind kind, char32_t character = 0, CellPoint at = {}) { return {kind, character, at}; }

template <std::size_t count>
Kind kindOf(int code, const KeyCode (&keys)[count]) {
  for (const auto& each : keys) {
    if (each.code == code) return each.kind;
  }
  return Kind::Other;
}

TerminalKey functionKey(int code) {
  if (code != KEY_MOUSE) return key(kindOf(code, kFunctionKeys));
  MEVENT event{};
  if (getmouse(&event) != OK) return key(Kind::Other);
  const CellPoint at{event.x, event.y};
  if (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) return key(Kind::Click, 0, at);
  if (event.bstate & BUTTON4_PRESSED) return key(Kind::WheelUp, 0, at);
  if (event.bstate & BUTTON5_PRESSED) return key(Kind::WheelDown, 0, at);
  return key(Kind::Other);
}

TerminalKey characterKey(wint_t character) {
  if (character < 0x20 || character == 0x7F) {
    const Kind kind = kindOf(static_cast<int>(character), kControlKeys);
    if (kind != Kind::Other) return key(kind);
    return key(Kind::Control, static_cast<char32_t>(character) + U'@');
  }
  if (character >= 0x80 && character < 0xA0) return key(Kind::Other);
  return key(Kind::Character, static_cast<char32_t>(character));
}

// The next byte of a sequence that has begun, waiting at most `milliseconds`.
std::optional<wint_t> sequenceByte(int milliseconds) {
  timeout(milliseconds);
  wint_t character = 0;
  const int got = get_wch(&character);
  timeout(-1);
  if (got == OK) return character;
  return std::nullopt;
}

// CSI's parameters, then its last byte (0x40 to 0x7E).
TerminalKey controlSequence() {
  std::string parameters;
  for (;;) {
    const auto byte = sequenceByte(kEscapeDelayMilliseconds);
    if (!byte || *byte < 0x20 || *byte > 0x7E) return key(Kind::Other);
    if (*byte < 0x40) {
      parameters += static_cast<char>(*byte);
      continue;
    }
    if (*byte == 'M' && parameters.empty()) {  // a click reported in bytes: three follow
      for (int left = 3; left > 0 && sequenceByte(kEscapeDelayMilliseconds); --left) {
      }
      return key(Kind::Other);
    }
    if (*byte == '~') {
      const auto number = parameters.find_first_not_of("0123456789") == std::string::npos && !parameters.empty()
                              ? std::stoi(parameters.substr(0, 3))
                              : 0;
      return key(kindOf(number, kNumberedKeys));
    }
    const Kind kind = kindOf(static_cast<int>(*byte), kSequenceEnds);
    if (parameters.empty() && kind != Kind::Enter) return key(kind);
    if (parameters != "1;2") return key(Kind::Other);
    switch (kind) {
      case Kind::Left: return key(Kind::ShiftLeft);
      case Kind::Right: return key(Kind::ShiftRight);
      case Kind::Home: return key(Kind::ShiftHome);
      case Kind::End: return key(Kind::ShiftEnd);
      default: return key(Kind::Other);
    }
  }
}

TerminalKey singleShift() {
  const auto byte = sequenceByte(kEscapeDelayMilliseconds);
  if (!byte || *byte > 0x7E) return key(Kind::Other);
  for (std::size_t at = 0; kKeypadFinals[at] != '\0'; ++at) {
    if (static_cast<wint_t>(kKeypadFinals[at]) == *byte) {
      return key(Kind::Character, static_cast<char32_t>(kKeypadCharacters[at]));
    }
  }
  const Kind kind = kindOf(static_cast<int>(*byte), kSequenceEnds);
  return key(kind == Kind::BackTab ? Kind::Other : kind);
}

}  // namespace

struct Terminal::Screen {
  std::unique_ptr<TerminalSignals> signals;
  std::FILE* file = nullptr;
  SCREEN* screen = nullptr;
};

Terminal::Terminal(HeldOutput& output) : output_(output) {}

Terminal::~Terminal() {
  if (screen_) close();
}

Terminal::Taken::Taken(Terminal& terminal) : terminal_(terminal) {
  if (terminal_.takers_ == 0) terminal_.open();
  ++terminal_.takers_;
}

Terminal::Taken::~Taken() {
  if (--terminal_.takers_ == 0) terminal_.close();
}

void Terminal::open() {
  std::setlocale(LC_CTYPE, "");
  const char* device = ::ttyname(STDIN_FILENO);
  auto screen = std::make_unique<Screen>();
  screen->file = device ? std::fopen(device, "w") : nullptr;
  if (!screen->file) throw HostFailure("cannot write to the terminal of standard input");
  screen->signals = std::make_unique<TerminalSignals>(STDIN_FILENO);
  screen->screen = newterm(nullptr, screen->file, stdin);
  if (!screen->screen) {
    std::fclose(screen->file);
    throw HostFailure("cannot open the terminal of standard input");
  }
  set_term(screen->screen);
  screen->signals->noteLeaving(leavingBytes());
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
  mouseinterval(0);
  screen_ = std::move(screen);
  output_.hold();
}

void Terminal::close() {
  endwin();
  delscreen(screen_->screen);
  std::fclose(screen_->file);
  screen_.reset();
  output_.release();
}

int Terminal::columns() const { return COLS; }

int Terminal::rows() const { return LINES; }

void Terminal::clear() {
  attr_set(A_NORMAL, 0, nullptr);
  erase();
}

void Terminal::put(CellPoint at, int width, const std::vector<ShownCharacter>& text, CellLook look) {
  if (width <= 0) return;
  std::wstring drawn;
  int cells = 0;
  for (const auto& each : text) {
    if (cells + each.cells > width) break;
    if (each.cells == 0 && drawn.empty()) continue;  // an accent with nothing to sit on
    drawn += static_cast<wchar_t>(each.shown);
    cells += each.cells;
  }
  drawn.append(static_cast<std::size_t>(width - cells), L' ');
  attr_set(attributesOf(look), 0, nullptr);
  mvaddnwstr(at.row, at.column, drawn.c_str(), static_cast<int>(drawn.size()));
  attr_set(A_NORMAL, 0, nullptr);
}

void Terminal::frame(const CellRect& rect, bool doubled) {
  if (rect.width < 2 || rect.height < 2) return;
  const int right = rect.right() - 1;
  const int bottom = rect.bottom() - 1;
  mvhline_set(rect.top, rect.left + 1, doubled ? WACS_D_HLINE : WACS_HLINE, rect.width - 2);
  mvhline_set(bottom, rect.left + 1, doubled ? WACS_D_HLINE : WACS_HLINE, rect.width - 2);
  mvvline_set(rect.top + 1, rect.left, doubled ? WACS_D_VLINE : WACS_VLINE, rect.height - 2);
  mvvline_set(rect.top + 1, right, doubled ? WACS_D_VLINE : WACS_VLINE, rect.height - 2);
  mvadd_wch(rect.top, rect.left, doubled ? WACS_D_ULCORNER : WACS_ULCORNER);
  mvadd_wch(rect.top, right, doubled ? WACS_D_URCORNER : WACS_URCORNER);
  mvadd_wch(bottom, rect.left, doubled ? WACS_D_LLCORNER : WACS_LLCORNER);
  mvadd_wch(bottom, right, doubled ? WACS_D_LRCORNER : WACS_LRCORNER);
}

void Terminal::placeCursor(std::optional<CellPoint> at) {
  if (!at) {
    curs_set(0);
    leaveok(stdscr, TRUE);
    return;
  }
  leaveok(stdscr, FALSE);
  move(at->row, at->column);
  curs_set(1);
}

void Terminal::present() { refresh(); }

void Terminal::repaint() { clearok(curscr, TRUE); }

// A key curses holds already, or one that has come, is read at once; otherwise the wait
// for the next byte is where a noted signal comes.
TerminalKey Terminal::nextKey() {
  for (;;) {
    if (TerminalSignals::interruption()) return key(Kind::Interrupt);
    wint_t character = 0;
    timeout(0);
    int got = get_wch(&character);
    timeout(-1);
    if (got == ERR) {
      if (!screen_->signals->waitForInput(STDIN_FILENO)) continue;
      errno = 0;
      got = get_wch(&character);
    }
    if (got == KEY_CODE_YES) return functionKey(static_cast<int>(character));
    if (got == OK) return character == 0x1B ? afterEscape() : characterKey(character);
    if (TerminalSignals::interruption()) continue;
    if (errno != EINTR) throw HostFailure("the terminal of standard input has gone");
  }
}

// Curses has waited for the rest of every sequence it knows; what follows at once is a
// sequence it does not know, or Alt with a key.
TerminalKey Terminal::afterEscape() {
  timeout(0);
  wint_t next = 0;
  const int got = get_wch(&next);
  timeout(-1);
  if (got == KEY_CODE_YES) return key(next == KEY_RESIZE ? Kind::Escape : Kind::Other);  // Alt with a key
  if (got != OK || next == 0x1B) return key(Kind::Escape);
  if (next == '[') return controlSequence();
  if (next == 'O') return singleShift();
  return key(Kind::Other);
}

}  // namespace scrivlet::standin
