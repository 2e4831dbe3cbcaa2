#include "studio/session/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "core/error.h"
#include "core/int16.h"
#include "platform/standin_ide/document_encoding.h"
#include "platform/files/file_reading.h"
#include "platform/files/file_replacement.h"
#include "platform/standin_ide/installation.h"
#include "platform/standin_ide/printable.h"
#include "studio/session/host_error.h"
#include "studio/session/input_reading.h"

namespace scrivlet::studio {

std::string quoted(const std::filesystem::path& file) { return "'" + file.u8string() + "'"; }

std::chrono::seconds lockBound() {
  static const std::chrono::seconds bound = [] {
    constexpr std::chrono::seconds kBound{10};
    const char* set = std::getenv("SCRIVLET_LOCK_BOUND_SECONDS");
    if (!set || !*set) return kBound;
    char* end = nullptr;
    const auto seconds = std::strtoll(set, &end, 10);
    return *end == '\0' && seconds >= 0 && seconds < kBound.count() ? std::chrono::seconds(seconds) : kBound;
  }();
  return bound;
}

std::shared_ptr<files::HeldFile> lockFile(const std::filesystem::path& file) {
  try {
    return std::make_shared<files::HeldFile>(file, lockBound());
  } catch (const files::FileReadError& failure) {
    throw HostError("cannot read " + quoted(file) + ": " + failure.what());
  } catch (const files::FileLockTimeout& timeout) {
    const auto seconds = std::to_string(lockBound().count()) + " seconds";
    if (!timeout.holder().empty()) {
      throw HostError("cannot lock " + quoted(file) + ": " + timeout.holder() + " has held it for " + seconds +
                      "; try again once it has ended");
    }
    throw HostError("cannot lock " + quoted(file) + ": another program has held it for " + seconds +
                    " (a run of studio or studio.exe on this file, by any of its names); try again once it has ended");
  }
}

void writeStandardOutput(std::ostream& out, std::string_view bytes, const std::string& what) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw HostError("cannot write " + what + " to standard output");
}

Session::Session(const Options& options, AddinBinding& binding, std::ostream& err)
    : driveC_(options.driveC),
      options_(options),
      binding_(binding),
      err_(err),
      app_(std::make_shared<standin::StandinApplication>(
          options.idePath, err,
          options.quiet ? standin::StandinApplication::Screen::Quiet
                        : standin::StandinApplication::Screen::Shown)) {}

bool Session::intoTheAddin(const std::string& call, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const Error& error) {
    report(where_ + call + " failed: error " + std::to_string(error.number()) + " from " +
           toUtf8(error.source()) + ": " + toUtf8(error.description()));
    failed_ = true;
    lastFailure_ = error;
    return false;
  }
}

void Session::report(const std::string& message) {
  err_ << "studio: " << standin::printable(message) << '\n' << std::flush;
}

bool Session::connect(std::optional<std::int16_t> bFirstTime, std::optional<std::int32_t> cookie) {
  if (connected_) throw HostError("the add-in is connected already; disconnect it first");
  bool installed = false;
  standin::setAsideLongTraceFile(driveC_);
  try {
    installed = standin::installIfMissing(driveC_, options_.idePath);
  } catch (const std::filesystem::filesystem_error& failure) {
    throw HostError(std::string("cannot install the add-in: ") + failure.what());
  }
  const auto firstTime =
      bFirstTime.value_or(options_.firstTime.value_or(installed ? kTrue16 : kFalse16));
  connected_ = true;
  if (options_.parser) binding_.handParser(*options_.parser);
  std::int16_t result = kFalse16;
  binding_.takeTraceFailure();
  const bool returned = intoTheAddin("OnConnection", [&] {
    result = binding_.connect(app_, firstTime, cookie.value_or(options_.cookie));
  });
  // The add-in tells a trace that failed at its connection only by the tag file's box.
  const auto traceFailure = binding_.takeTraceFailure();
  if (!traceFailure.empty()) report(where_ + "OnConnection: " + toUtf8(traceFailure));
  if (!returned) return false;
  if (result == kTrue16) return true;
  report(where_ + "OnConnection returned " + std::to_string(result) + ": the add-in refused");
  failed_ = true;
  return false;
}

bool Session::disconnect(std::optional<std::int16_t> bLastTime) {
  if (!connected_) throw HostError("the add-in is not connected");
  connected_ = false;
  const bool succeeded = intoTheAddin("OnDisconnection", [&] {
    binding_.disconnect(bLastTime.value_or(shutDown_ ? kTrue16 : kFalse16));
  });
  app_->removeAddIn();
  return succeeded;
}

bool Session::command(const String& name) {
  const auto method = app_->commandMethod(name);
  if (!method) throw HostError("no command " + toUtf8(name) + " is registered");
  return intoTheAddin("command " + toUtf8(name), [&] { binding_.invoke(*method); });
}

bool Session::shutdown() {
  shutDown_ = true;
  return intoTheAddin("BeforeApplicationShutDown", [&] { app_->fireBeforeApplicationShutDown(); });
}

bool Session::build() {
  return intoTheAddin("BeforeBuildStart", [&] { app_->fireBeforeBuildStart(); });
}

void Session::open(const std::filesystem::path& file) {
  close();  // its lock let go first: this process would wait for itself
  auto document = lockAndReadDocument(file);
  open(file, std::move(document.editor), std::move(document.held));
}

void Session::open(const std::filesystem::path& file, std::string_view bytes) {
  open(file, standin::TextEditor::fromBytes(bytes));
}

void Session::open(const std::filesystem::path& file, std::shared_ptr<standin::TextEditor> document,
                   std::shared_ptr<files::HeldFile> held) {
  document_ = std::move(document);
  documentFile_ = file;
  held_ = std::move(held);
  app_->setActiveDocument(document_);
}

void Session::close() {
  document_.reset();
  documentFile_.clear();
  held_.reset();
  app_->setActiveDocument(nullptr);
}

bool Session::changed() const { return document()->changed(); }

const std::shared_ptr<standin::TextEditor>& Session::document() const {
  if (!document_) throw HostError("no document is open");
  return document_;
}

void Session::caret(std::int64_t line) {
  const auto lines = document()->lineCount();
  if (line < 1 || static_cast<std::size_t>(line) > lines) {
    throw HostError("line " + std::to_string(line) + " is not within 1 to " + std::to_string(lines));
  }
  document_->moveToLine(static_cast<std::size_t>(line));
}

void Session::write() {
  document();
  write(documentFile_, held_.get());
}

void Session::write(const std::filesystem::path& file) { write(file, nullptr); }

void Session::write(const std::filesystem::path& file, files::HeldFile* held) {
  try {
    const auto& editor = *document();
    const auto writeBlocks = [&](const files::BlockWriter& write) { editor.writeBytes(write); };
    if (held) {
      held->replace(writeBlocks);
    } else {
      files::replaceFile(file, writeBlocks);
    }
  } catch (const standin::UnencodableText& refused) {
    throw HostError("cannot write " + quoted(file) + ": " + refused.what());
  } catch (const files::FileWriteError& failure) {
    throw HostError("cannot write " + quoted(file) + ": " + failure.what());
  }
}

void Session::write(std::ostream& out) {
  try {
    document()->writeBytes([&](std::string_view block) { writeStandardOutput(out, block, "the document"); });
  } catch (const standin::UnencodableText& refused) {
    throw HostError("cannot write " + quoted(documentFile_) + " to standard output: " + refused.what());
  }
}

}  // namespace scrivlet::studio
