#pragma once
// Stand-in only: Developer Studio's application object. It keeps what an IDE keeps of an
// add-in (the object given to SetAddInInfo, the commands with the method each names, the
// toolbar buttons, the event sinks), shows its Output window and toolbar on a stream (the
// screen), unless it is quiet, and has the active document the host opened. What it shows
// is printable (platform/standin_ide/printable.h): a line of the trace holds a file's text.
//   StandinApplication app(u"C:\\IDE", std::cerr);
//   app.PrintToOutputWindow(u"x");                     // "x\n" on the screen
//   app.outputWindow() == {u"x"}                       // kept, quiet or not
//   app.watchOutputWindow([](const String& line) {...});  // told each line; none kept
//   app.AddCommandBarButton(1, u"Scrivlet", 1);        // "Toolbar button added: Scrivlet\n"
//   app.AddCommand(u"Scrivlet\nScrivlet Util\n...", u"Scrivlet", 0, 1);
//   app.commandMethod(u"scrivlet") == u"Scrivlet"; app.commandMethod(u"X") == std::nullopt
//   app.fireBeforeApplicationShutDown();   // to every advised sink, in advising order

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "addin/ide.h"

namespace scrivlet::standin {

class StandinApplication : public IApplication {
 public:
  enum class Screen { Shown, Quiet };  // Quiet: neither Output window nor toolbar on the screen

  StandinApplication(String path, std::ostream& screen, Screen shown = Screen::Shown);

  String Path() override { return path_; }
  std::shared_ptr<IGenericDocument> ActiveDocument() override { return activeDocument_; }
  std::shared_ptr<IDebugger> Debugger() override { return debugger_; }
  void PrintToOutputWindow(const String& text) override;  // one line, written at once up to 1 Mi units
  void SetAddInInfo(std::intptr_t moduleHandle, std::shared_ptr<Commands> commands,
                    std::int32_t mediumBitmapId, std::int32_t largeBitmapId,
                    std::int32_t cookie) override;
  bool AddCommand(const String& commandString, const String& methodName, std::int32_t glyphIndex,
                  std::int32_t cookie) override;
  void AddCommandBarButton(std::int32_t buttonType, const String& commandName,
                           std::int32_t cookie) override;
  void Advise(IApplicationEvents* sink) override;
  void Unadvise(IApplicationEvents* sink) override;

  // The host's side.
  void setActiveDocument(std::shared_ptr<IGenericDocument> document) {
    activeDocument_ = std::move(document);
  }
  const std::shared_ptr<Commands>& addInInfo() const { return addInInfo_; }
  // The method that AddCommand named for the command (the command string's first part,
  // matched without regard to case), or nothing when no such command is registered.
  std::optional<String> commandMethod(const String& commandName) const;
  const std::vector<String>& commandBarButtons() const { return buttons_; }
  // Every line printed to the Output window, in order, since the last forgetOutputWindow.
  const std::vector<String>& outputWindow() const { return outputWindow_; }
  // The lines so far let go: a long-lived host that has passed them on keeps no history.
  void forgetOutputWindow() { outputWindow_ = {}; }
  // Each line from here on told to `watcher` once the screen has it, and not kept: a host
  // that wants only what the lines say holds no copy of a trace line of megabytes. An empty
  // watcher keeps them again.
  void watchOutputWindow(std::function<void(const String& line)> watcher) { watcher_ = std::move(watcher); }
  // At disconnection the add-in's object and its commands go; its toolbar buttons stay.
  void removeAddIn();

  // Errors of a sink pass out, and the sinks after it are not called.
  void fireBeforeApplicationShutDown();
  void fireBeforeBuildStart();

 private:
  struct Command {
    String name;
    String method;
  };

  String path_;
  std::ostream& screen_;
  bool quiet_;
  std::string utf8Line_;    // the line's part beyond its leading printable ASCII, in UTF-8, to be made printable
  std::string screenLine_;  // the same as the screen gets it, in one write
  std::vector<String> outputWindow_;
  std::function<void(const String& line)> watcher_;
  std::shared_ptr<IDebugger> debugger_;
  std::shared_ptr<IGenericDocument> activeDocument_;
  std::shared_ptr<Commands> addInInfo_;
  std::vector<Command> commands_;
  std::vector<String> buttons_;
  std::vector<IApplicationEvents*> sinks_;
};

// A message box as the stand-in shows it: title and text on `screen`, answered with the
// only button; made printable as the Output window's lines are.
//   Message box: Scrivlet
//   Faile to read xml file, 
//   ...
//   [OK]
// A box with the critical-stop icon says so: "Message box (critical stop): <title>".
void printMessageBox(std::ostream& screen, const String& text, const String& title, bool criticalStop);

// Told of every message box that printMessageBox prints, after the screen has it: another
// face of the host (the language server) shows it too. An empty watcher tells no one.
//   setMessageBoxWatcher([](const String& text, const String& title, bool criticalStop) {...});
using MessageBoxWatcher = std::function<void(const String& text, const String& title, bool criticalStop)>;
void setMessageBoxWatcher(MessageBoxWatcher watcher);

}  // namespace scrivlet::standin
