#pragma once
// Stand-in only: the terminal that standard input is, as the screen and keyboard of the
// person at the dialog (ncursesw). It is taken while a view of it is up and given back
// afterwards; while it is taken, `output` holds what would be written underneath it.
//   Terminal terminal(errors);              // errors: a HeldOutput
//   if (auto why = Terminal::whyUnreachable()) fail(*why);
//   {
//     const Terminal::Taken taken(terminal);  // the first taker opens it
//     terminal.clear();
//     terminal.put({2, 1}, 10, shownCharacters(u"Tag"), CellLook{/*strong=*/true});
//     terminal.present();
//     const TerminalKey key = terminal.nextKey();
//   }                                        // given back: the screen as it was, errors written

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/held_output.h"
#include "platform/terminal/terminal_dialog_layout.h"
#include "platform/terminal/terminal_text.h"

namespace scrivlet::standin {

struct CellLook {
  bool strong = false;
  bool underlined = false;
  bool reversed = false;
};

struct TerminalKey {
  enum class Kind {
    Character,  // `character`, a printable one
    Tab,
    BackTab,  // Shift+Tab
    Enter,
    Escape,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    ShiftLeft,
    ShiftRight,
    ShiftHome,
    ShiftEnd,
    Control,    // Ctrl with the letter `character` ('A' for Ctrl-A), one the other kinds do not name
    Repaint,    // Ctrl-L
    Click,      // the left mouse button pressed `at`
    WheelUp,    // the mouse wheel turned `at`
    WheelDown,
    Resize,     // the terminal has a new size
    Interrupt,  // Ctrl-C, SIGTERM or SIGHUP (TerminalSignals): the view closes as its close box does
    Other,      // a key or sequence that means nothing here, Alt+letter among them
  };
  Kind kind = Kind::Other;
  char32_t character = 0;
  CellPoint at;
};

class Terminal {
 public:
  explicit Terminal(HeldOutput& output);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Why no person can be reached at this process's terminal (standard input is none, or
  // the terminal's type cannot place the cursor), or nothing when one can.
  static std::optional<std::string> whyUnreachable();

  class Taken {
   public:
    explicit Taken(Terminal& terminal);  // throws std::runtime_error when it cannot be opened
    ~Taken();
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;

   private:
    Terminal& terminal_;
  };

  // While taken:
  int columns() const;
  int rows() const;
  void clear();
  // Characters of `text` from the left, as many as fit in `width` cells; the cells they
  // leave are blank, in the same look.
  void put(CellPoint at, int width, const std::vector<ShownCharacter>& text, CellLook look = {});
  // A line frame along the edges of `rect`; a doubled one for the control with the focus.
  void frame(const CellRect& rect, bool doubled);
  // The text cursor at `at`, or hidden.
  void placeCursor(std::optional<CellPoint> at);
  // What was drawn, on the screen.
  void present();
  // The next present() draws every cell again, whatever the screen shows now.
  void repaint();
  // Waits for the person's next key; throws std::runtime_error when the terminal is gone.
  // An escape sequence is read whole, its bytes as far apart as a slow link sends them;
  // Esc alone is Escape once nothing has followed it for that long.
  TerminalKey nextKey();

 private:
  struct Screen;

  void open();
  void close();
  TerminalKey afterEscape();
  // What takes the terminal out of the modes the screen puts it in.
  static std::string leavingBytes();

  HeldOutput& output_;
  std::unique_ptr<Screen> screen_;
  int takers_ = 0;
};

}  // namespace scrivlet::standin
