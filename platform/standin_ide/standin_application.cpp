#include "platform/standin_ide/standin_application.h"

#include <algorithm>

#include "core/installed_port.h"
#include "platform/standin_ide/printable.h"

namespace scrivlet::standin {
namespace {

constexpr std::size_t kKeptLineBytes = 64 << 10;
// A line goes to the screen this many units at a time: any line up to it in one write, a
// line of megabytes (a signature the trace quotes) without two more copies of it whole.
constexpr std::size_t kUnitsAWrite = 1 << 20;

// "Scrivlet\nScrivlet Util\n..." names the command "Scrivlet".
String commandName(const String& commandString) {
  return commandString.substr(0, commandString.find(u'\n'));
}

}  // namespace

StandinApplication::StandinApplication(String path, std::ostream& screen, Screen shown)
    : path_(std::move(path)),
      screen_(screen),
      quiet_(shown == Screen::Quiet),
      debugger_(std::make_shared<IDebugger>()) {}

void StandinApplication::PrintToOutputWindow(const String& text) {
  if (!watcher_) outputWindow_.push_back(text);
  if (!quiet_) {
    StringView rest = text;
    do {
      auto size = std::min(rest.size(), kUnitsAWrite);
      if (size < rest.size() && isSurrogatePairAt(rest, size - 1)) --size;  // a pair is one character
      screenLine_.clear();
      appendPrintable(rest.substr(0, size), screenLine_, utf8Line_);
      rest.remove_prefix(size);
      if (rest.empty()) screenLine_ += '\n';
      screen_.write(screenLine_.data(), static_cast<std::streamsize>(screenLine_.size()));
    } while (!rest.empty());
    screen_.flush();
    // Reused from line to line, but not at the size a long line left.
    if (screenLine_.capacity() > kKeptLineBytes) {
      std::string().swap(utf8Line_);
      std::string().swap(screenLine_);
    }
  }
  if (watcher_) watcher_(text);
}

void StandinApplication::SetAddInInfo(std::intptr_t, std::shared_ptr<Commands> commands,
                                      std::int32_t, std::int32_t, std::int32_t) {
  addInInfo_ = std::move(commands);
}

bool StandinApplication::AddCommand(const String& commandString, const String& methodName,
                                    std::int32_t, std::int32_t) {
  const auto name = commandName(commandString);
  const auto same = [&](const Command& c) { return foldCase(c.name) == foldCase(name); };
  commands_.erase(std::remove_if(commands_.begin(), commands_.end(), same), commands_.end());
  commands_.push_back({name, methodName});
  return true;
}

void StandinApplication::AddCommandBarButton(std::int32_t, const String& commandName,
                                             std::int32_t) {
  buttons_.push_back(commandName);
  if (!quiet_) screen_ << "Toolbar button added: " << printable(toUtf8(commandName)) << '\n' << std::flush;
}

void StandinApplication::Advise(IApplicationEvents* sink) { sinks_.push_back(sink); }

void StandinApplication::Unadvise(IApplicationEvents* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

std::optional<String> StandinApplication::commandMethod(const String& commandName) const {
  for (const auto& command : commands_) {
    if (foldCase(command.name) == foldCase(commandName)) return command.method;
  }
  return std::nullopt;
}

void StandinApplication::removeAddIn() {
  addInInfo_.reset();
  commands_.clear();
}

void StandinApplication::fireBeforeApplicationShutDown() {
  for (auto* sink : std::vector<IApplicationEvents*>(sinks_)) sink->BeforeApplicationShutDown();
}

void StandinApplication::fireBeforeBuildStart() {
  for (auto* sink : std::vector<IApplicationEvents*>(sinks_)) sink->BeforeBuildStart();
}

void printMessageBox(std::ostream& screen, const String& text, const String& title, bool criticalStop) {
  screen << (criticalStop ? "Message box (critical stop): " : "Message box: ") << printable(toUtf8(title)) << '\n';
  // The box's own line breaks stay line breaks; anything else that could drive the terminal
  // is escaped.
  const auto lines = toUtf8(replaceAll(text, kCrLf, u"\n"));
  for (std::size_t start = 0;;) {
    const auto end = lines.find('\n', start);
    screen << printable(std::string_view(lines).substr(start, end - start)) << '\n';
    if (end == std::string::npos) break;
    start = end + 1;
  }
  screen << "[OK]\n" << std::flush;
  if (const auto& watcher = InstalledPort<MessageBoxWatcher>::get()) watcher(text, title, criticalStop);
}

void setMessageBoxWatcher(MessageBoxWatcher watcher) { InstalledPort<MessageBoxWatcher>::install(std::move(watcher)); }

}  // namespace scrivlet::standin
