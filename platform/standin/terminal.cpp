#include "platform/standin/terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace scrivlet::standin {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;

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
    {KEY_HOME, Kind::Home},           {KEY_END, Kind::End},
};
constexpr KeyCode kControlKeys[] = {
    {'\t', Kind::Tab},    {'\r', Kind::Enter},     {'\n', Kind::Enter},
    {0x1B, Kind::Escape}, {0x08, Kind::Backspace}, {0x7F, Kind::Backspace},
};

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
  if (getmouse(&event) == OK && (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))) {
    return key(Kind::Click, 0, {event.x, event.y});
  }
  return key(Kind::Other);
}

TerminalKey characterKey(wint_t character) {
  if (character < 0x20 || character == 0x7F) return key(kindOf(static_cast<int>(character), kControlKeys));
  if (character >= 0x80 && character < 0xA0) return key(Kind::Other);
  return key(Kind::Character, static_cast<char32_t>(character));
}

}  // namespace

struct Terminal::Screen {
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
  if (!screen->file) throw std::runtime_error("cannot write to the terminal of standard input");
  screen->screen = newterm(nullptr, screen->file, stdin);
  if (!screen->screen) {
    std::fclose(screen->file);
    throw std::runtime_error("cannot open the terminal of standard input");
  }
  set_term(screen->screen);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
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

TerminalKey Terminal::nextKey() {
  for (;;) {
    wint_t character = 0;
    errno = 0;
    const int got = get_wch(&character);
    if (got == KEY_CODE_YES) return functionKey(static_cast<int>(character));
    if (got == OK) return characterKey(character);
    if (errno != EINTR) throw std::runtime_error("the terminal of standard input has gone");
  }
}

}  // namespace scrivlet::standin
