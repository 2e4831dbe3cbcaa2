#pragma once
// A terminal of a fixed size, as a person sits at it: a tmux server of the test's own with
// one window that runs a command (in a UTF-8 locale). Keys go in as the keyboard sends
// them, clicks as the terminal reports them, and the screen is read back as it shows.
//   TmuxScreen screen(folder, 80, 24, {SCRIVLET_STUDIO, "customize", "--interactive"});
//   screen.waitFor("the dialog", [](const Shown& s) { return s.contains("Customize Doc Tags"); });
//   screen.keys({"BTab", "Down"});     // tmux's key names
//   screen.type("é");                  // one character, as typed
//   screen.click(3, 5);                // the left button at column 3, row 5 (from 0)
//   screen.wheel(3, 5, 1);             // the mouse wheel turned one notch down there
//   screen.resize(40, 10);
//   const TmuxExit exit = screen.waitForExit();   // exit.status, exit.out, exit.err
// The window stays after the command has ended, with what it left on the screen; with
// Errors::OnTheScreen its standard error goes there too, as in a terminal of one's own.
// A wait is met by a screen at rest: one that the condition holds for, the same when read
// again. A wait that is not met within its timeout throws, with the screen as it was, and so ends
// the test.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scrivlet::testing {

struct Shown {
  std::vector<std::string> lines;  // UTF-8, one a row, blanks at their ends kept off
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = false;

  bool operator==(const Shown& other) const;
  bool contains(const std::string& text) const;
  std::string text() const;   // the lines, each ended by "\n"
  std::string words() const;  // the lines joined, every run of blanks and line breaks one blank
};

struct TmuxExit {
  int status = -1;
  std::string out;
  std::string err;  // empty with Errors::OnTheScreen
};

class TmuxScreen {
 public:
  enum class Errors { ToAFile, OnTheScreen };  // the command's standard error

  TmuxScreen(const std::filesystem::path& folder, int columns, int rows,
             const std::vector<std::string>& command, Errors errors = Errors::ToAFile);
  ~TmuxScreen();
  TmuxScreen(const TmuxScreen&) = delete;
  TmuxScreen& operator=(const TmuxScreen&) = delete;

  Shown shown() const;
  std::string everything() const;  // the lines on the screen and those scrolled off it, unwrapped
  Shown waitFor(const std::string& what, const std::function<bool(const Shown&)>& until,
                std::chrono::seconds timeout = std::chrono::seconds(20)) const;
  void keys(const std::vector<std::string>& names) const;
  void type(const std::string& character) const;
  void click(int column, int row) const;
  void wheel(int column, int row, int notches) const;  // down when positive, up when negative
  std::string tty() const;                              // the terminal device the command runs on
  void resize(int columns, int rows) const;
  bool running() const;
  TmuxExit waitForExit(std::chrono::seconds timeout = std::chrono::seconds(20)) const;

 private:
  std::string tmux(std::vector<std::string> args) const;

  std::filesystem::path folder_;
  std::filesystem::path socket_;
};

}  // namespace scrivlet::testing
