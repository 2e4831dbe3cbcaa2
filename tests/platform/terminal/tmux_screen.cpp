#include "tests/platform/terminal/tmux_screen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace scrivlet::testing {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr char kSession[] = "person";

// The test's environment for the tmux server and the command in its window: no tmux of
// the test's own around it, no drive C but the one given, a UTF-8 locale.
std::vector<std::string> environment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string each(*entry);
    const auto name = each.substr(0, each.find('='));
    if (name != "TMUX" && name != "SCRIVLET_DRIVE_C" && name != "LANG" && name.rfind("LC_", 0) != 0) {
      env.push_back(each);
    }
  }
  env.emplace_back("LANG=C.UTF-8");
  return env;
}

// Runs the program with `args` and gives what it wrote to standard output; a failure to
// run it, or a status other than 0, throws.
std::string output(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto env = environment();
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(pipe[1], 1);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(pipe[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string call;
    for (const auto& arg : args) call += " " + arg;
    throw std::runtime_error("failed:" + call);
  }
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

bool Shown::contains(const std::string& wanted) const { return text().find(wanted) != std::string::npos; }

bool Shown::operator==(const Shown& other) const {
  return lines == other.lines && cursorColumn == other.cursorColumn && cursorRow == other.cursorRow &&
         cursorVisible == other.cursorVisible;
}

std::string Shown::words() const {
  std::string all;
  for (const char each : text()) {
    const bool blank = each == ' ' || each == '\n';
    if (!blank) all += each;
    if (blank && !all.empty() && all.back() != ' ') all += ' ';
  }
  return all;
}

std::string Shown::text() const {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// The window stays when the command has ended, showing what it left on the screen.
TmuxScreen::TmuxScreen(const std::filesystem::path& folder, int columns, int rows,
                       const std::vector<std::string>& command, Errors errors)
    : folder_(folder), socket_(folder / "tmux") {
  const std::string errorsTo = errors == Errors::ToAFile ? " 2>\"$0/err\"" : "";
  std::vector<std::string> args{
      "start-server",
      ";",
      "set-option",
      "-g",
      "remain-on-exit",
      "on",
      ";",
      "new-session",
      "-d",
      "-s",
      kSession,
      "-x",
      std::to_string(columns),
      "-y",
      std::to_string(rows),
      "--",
      "sh",
      "-c",
      "trap : INT QUIT; \"$@\" >\"$0/out\"" + errorsTo + "; echo $? >\"$0/status.part\"; mv \"$0/status.part\" \"$0/status\"",
      folder_.string()};
  args.insert(args.end(), command.begin(), command.end());
  tmux(args);
}

TmuxScreen::~TmuxScreen() {
  try {
    tmux({"kill-server"});
  } catch (const std::exception&) {
    // the server has gone already
  }
}

std::string TmuxScreen::tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-u", "-f", "/dev/null", "-S", socket_.string()});
  return output(args);
}

Shown TmuxScreen::shown() const {
  Shown seen;
  seen.lines = linesOf(tmux({"capture-pane", "-p", "-t", kSession}));
  std::istringstream cursor(
      tmux({"display-message", "-p", "-t", kSession, "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
  cursor >> seen.cursorColumn >> seen.cursorRow >> seen.cursorVisible;
  return seen;
}

std::string TmuxScreen::everything() const { return tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", kSession}); }

Shown TmuxScreen::waitFor(const std::string& what, const std::function<bool(const Shown&)>& until,
                          std::chrono::seconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Shown seen;
  for (std::optional<Shown> before;; before = seen) {
    if (!running()) throw std::runtime_error("the command ended while waiting for " + what);
    seen = shown();
    if (until(seen) && before && *before == seen) return seen;
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("waited in vain for " + what + "; the screen:\n" + seen.text());
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void TmuxScreen::keys(const std::vector<std::string>& names) const {
  for (const auto& name : names) tmux({"send-keys", "-t", kSession, name});
}

void TmuxScreen::type(const std::string& character) const {
  tmux({"send-keys", "-t", kSession, "-l", character});
}

// As a terminal reports a press of the left button and its release, in the mode the
// program asked for (X10: the button, then column and row plus 33).
void TmuxScreen::click(int column, int row) const {
  const auto report = [&](char button) {
    return std::string{'\x1b', '[', 'M', button, static_cast<char>(33 + column), static_cast<char>(33 + row)};
  };
  tmux({"send-keys", "-t", kSession, "-l", report(' ') + report('#')});
}

// As a terminal reports the wheel: buttons 4 (up) and 5 (down), pressed only.
void TmuxScreen::wheel(int column, int row, int notches) const {
  const char button = notches < 0 ? '`' : 'a';
  const std::string report{'\x1b', '[', 'M', button, static_cast<char>(33 + column), static_cast<char>(33 + row)};
  std::string all;
  for (int left = notches < 0 ? -notches : notches; left > 0; --left) all += report;
  tmux({"send-keys", "-t", kSession, "-l", all});
}

std::string TmuxScreen::tty() const {
  const auto device = tmux({"display-message", "-p", "-t", kSession, "#{pane_tty}"});
  return device.substr(0, device.find('\n'));
}

void TmuxScreen::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool TmuxScreen::running() const { return !std::filesystem::exists(folder_ / "status"); }

TmuxExit TmuxScreen::waitForExit(std::chrono::seconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the command is still running; the screen:\n" + shown().text());
    }
    std::this_thread::sleep_for(kPoll);
  }
  TmuxExit exit;
  std::istringstream(readBytes(folder_ / "status")) >> exit.status;
  exit.out = readBytes(folder_ / "out");
  if (std::filesystem::exists(folder_ / "err")) exit.err = readBytes(folder_ / "err");
  return exit;
}

}  // namespace scrivlet::testing
