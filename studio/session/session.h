#pragma once
// One run of the stand-in IDE: its application object, the open document, the add-in
// reached through a binding. Both `document` and `run` are sequences of these actions.
//   Session session(options, binding, std::cerr);
//   session.connect();                 // installs first when the IDE folder is missing
//   session.open("a.cpp"); session.caret(3);
//   if (session.command(u"Scrivlet") && session.changed()) session.write(std::cout);
//   session.shutdown(); session.disconnect();
//   session.status()                   // 0, or 1 after a failure the add-in returned
//
// A call into the add-in that fails is reported on `err` as
//   studio: <where>OnConnection failed: error 6 from Scrivlet: Overflow
// and the session goes on, as an IDE does. What the IDE itself cannot do throws HostError,
// among it a write that fails, which leaves the file as it was:
//   cannot write 'a.cpp': No space left on device
//   cannot write 'a.cpp': Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 3

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "platform/files/held_file.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "studio/session/addin_binding.h"
#include "studio/session/input_reading.h"
#include "studio/session/options.h"

namespace scrivlet::studio {

class Session {
 public:
  Session(const Options& options, AddinBinding& binding, std::ostream& err);

  // Prefixed to each report, e.g. "script.txt:3: ".
  void setWhere(std::string where) { where_ = std::move(where); }

  // Calls into the add-in; each returns whether the add-in succeeded.
  // bFirstTime defaults to --first-time, else -1 when this connection installed the add-in
  // and 0 otherwise; the cookie to --cookie.
  bool connect(std::optional<std::int16_t> bFirstTime = std::nullopt,
               std::optional<std::int32_t> cookie = std::nullopt);
  // bLastTime defaults to -1 after a shutdown, else 0.
  bool disconnect(std::optional<std::int16_t> bLastTime = std::nullopt);
  // The reader of the declaration for the connections from here on ("exact" or
  // "heuristic"), as --parser gives it; the language server's initializationOptions too.
  void useParser(const std::string& parser) { options_.parser = parser; }
  // The reader given so, if one was; else the tag file's setting holds.
  const std::optional<std::string>& parser() const { return options_.parser; }
  bool command(const String& name);  // HostError when no command of that name is registered
  bool shutdown();                   // BeforeApplicationShutDown
  bool build();                      // BeforeBuildStart

  // The IDE's own actions.
  // The active document, FILE held and locked (lockAndReadDocument) until the next open or
  // close; HostError if unreadable.
  void open(const std::filesystem::path& file);
  // The active document from bytes already read, as if from `file` ("-": standard input).
  void open(const std::filesystem::path& file, std::string_view bytes);
  // The active document already built from them, read from `held` where FILE is held.
  void open(const std::filesystem::path& file, std::shared_ptr<standin::TextEditor> document,
            std::shared_ptr<files::HeldFile> held = nullptr);
  void close();                                  // no active document
  void caret(std::int64_t line);                 // at the start of the line; 1..line count
  void write();  // to the file it was opened from, replaced whole: refused if it changed since
  void write(const std::filesystem::path& file);
  void write(std::ostream& out);
  // Whether the active document's text differs from the text it was opened with.
  bool changed() const;
  // The Output window's lines so far.
  const std::vector<String>& outputWindow() const { return app_->outputWindow(); }
  void forgetOutputWindow() { app_->forgetOutputWindow(); }
  void watchOutputWindow(std::function<void(const String& line)> watcher) {
    app_->watchOutputWindow(std::move(watcher));
  }

  // One line on `err`: "studio: " and the message, made printable.
  void report(const std::string& message);

  int status() const { return failed_ ? 1 : 0; }
  // The failure of the last call into the add-in that failed, as it returned it.
  const std::optional<Error>& lastFailure() const { return lastFailure_; }

 private:
  bool intoTheAddin(const std::string& call, const std::function<void()>& body);
  const std::shared_ptr<standin::TextEditor>& document() const;
  void write(const std::filesystem::path& file, files::HeldFile* held);

  standin::DriveC driveC_;
  Options options_;
  AddinBinding& binding_;
  std::ostream& err_;
  std::shared_ptr<standin::StandinApplication> app_;
  std::shared_ptr<standin::TextEditor> document_;
  std::filesystem::path documentFile_;
  std::shared_ptr<files::HeldFile> held_;
  std::string where_;
  bool connected_ = false;
  bool shutDown_ = false;
  bool failed_ = false;
  std::optional<Error> lastFailure_;
};

// How long a run waits for FILE while another run documents it: 10 seconds. The environment
// variable SCRIVLET_LOCK_BOUND_SECONDS, for tests only, lowers it to that many seconds, so
// that a test of the wait need not wait 10 seconds.
std::chrono::seconds lockBound();

// FILE held and locked from reading it to replacing it, waiting at most lockBound() for
// another run, and told who holds it after that:
//   cannot lock 'a.cpp': process 4242 (studio) of user bob has held it for 10 seconds; ...
std::shared_ptr<files::HeldFile> lockFile(const std::filesystem::path& file);
// `bytes` on standard output, flushed; HostError "cannot write <what> to standard output".
void writeStandardOutput(std::ostream& out, std::string_view bytes, const std::string& what);
// A file name as messages quote it: 'a.cpp'.
std::string quoted(const std::filesystem::path& file);

}  // namespace scrivlet::studio
