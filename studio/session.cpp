#include "studio/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "core/error.h"
#include "core/int16.h"
#include "platform/standin_ide/document_encoding.h"
#include "platform/files/file_reading.h"
#include "platform/files/file_replacement.h"
#include "platform/standin_ide/installation.h"
#include "platform/standin_ide/printable.h"
#include "studio/host_error.h"

namespace scrivlet::studio {

std::string quoted(const std::filesystem::path& file) { return "'" + file.u8string() + "'"; }

namespace {

// The document of what is read, decoded block by block; "larger than 1 GiB" is told by
// tooLarge(), nothing beyond it decoded.
class DocumentReading final : public files::ByteReceiver {
 public:
  void expect(std::size_t size) override { decoder_.expect(std::min(size, kMostInputBytes)); }
  void receive(std::string_view block) override {
    read_ += block.size();
    if (!tooLarge()) decoder_.add(block);
  }
  bool tooLarge() const { return read_ > kMostInputBytes; }
  std::shared_ptr<standin::TextEditor> editor() { return standin::TextEditor::fromDecoded(decoder_.finish()); }

 private:
  standin::DocumentDecoder decoder_;
  std::size_t read_ = 0;
};

// FILE to `receiver`, "larger than 1 GiB" refused.
void readFile(const std::filesystem::path& file, files::ByteReceiver& receiver) {
  std::size_t read = 0;
  try {
    read = files::readRegularFile(file, kMostInputBytes, receiver);
  } catch (const files::FileReadError& failure) {
    throw HostError("cannot read " + quoted(file) + ": " + failure.what());
  }
  if (read > kMostInputBytes) throw HostError("cannot read " + quoted(file) + ": larger than 1 GiB");
}

// Standard input, to `receiver` a block at a time, told first the size of a file given as
// standard input; "larger than 1 GiB" refused.
void readStandardInput(files::ByteReceiver& receiver) {
  struct stat status {};
  const bool sized = ::fstat(::fileno(stdin), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
  const auto size = sized ? std::min(static_cast<std::size_t>(status.st_size), kMostInputBytes) : 0;
  receiver.expect(size);
  // A pipe's blocks come as the pipe holds them: 64 KiB.
  std::string block(files::readBlockBytes(sized ? size : std::size_t{1} << 16), '\0');
  for (std::size_t done = 0;;) {
    const auto n = std::fread(block.data(), 1, block.size(), stdin);
    done += n;
    if (done > kMostInputBytes) throw HostError("cannot read standard input: larger than 1 GiB");
    if (n > 0) receiver.receive(std::string_view(block.data(), n));
    if (n < block.size()) break;
  }
  if (std::ferror(stdin)) throw HostError("cannot read standard input");
}

}  // namespace

std::string readFile(const std::filesystem::path& file) {
  files::GatheredBytes gathered(kMostInputBytes);
  readFile(file, gathered);
  return std::move(gathered.bytes);
}

std::string readStandardInput() {
  files::GatheredBytes gathered(kMostInputBytes);
  readStandardInput(gathered);
  return std::move(gathered.bytes);
}

std::shared_ptr<standin::TextEditor> readDocument(const std::filesystem::path& file) {
  DocumentReading reading;
  readFile(file, reading);
  return reading.editor();
}

std::shared_ptr<standin::TextEditor> readStandardInputDocument() {
  DocumentReading reading;
  readStandardInput(reading);
  return reading.editor();
}

std::unique_ptr<files::FileLock> lockFile(const std::filesystem::path& file) {
  try {
    return std::make_unique<files::FileLock>(file, kLockBound);
  } catch (const files::FileReadError& failure) {
    throw HostError("cannot read " + quoted(file) + ": " + failure.what());
  } catch (const files::FileLockTimeout&) {
    throw HostError("cannot lock " + quoted(file) + ": another run has held it for " +
                    std::to_string(kLockBound.count() / 1000) + " seconds");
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
  try {
    installed = standin::installIfMissing(driveC_, options_.idePath);
  } catch (const std::filesystem::filesystem_error& failure) {
    throw HostError(std::string("cannot install the add-in: ") + failure.what());
  }
  const auto firstTime =
      bFirstTime.value_or(options_.firstTime.value_or(installed ? kTrue16 : kFalse16));
  connected_ = true;
  std::int16_t result = kFalse16;
  if (!intoTheAddin("OnConnection", [&] {
        result = binding_.connect(app_, firstTime, cookie.value_or(options_.cookie));
      })) {
    return false;
  }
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

void Session::open(const std::filesystem::path& file) { open(file, readFile(file)); }

void Session::open(const std::filesystem::path& file, std::string_view bytes) {
  open(file, standin::TextEditor::fromBytes(bytes));
}

void Session::open(const std::filesystem::path& file, std::shared_ptr<standin::TextEditor> document) {
  document_ = std::move(document);
  documentFile_ = file;
  app_->setActiveDocument(document_);
}

void Session::close() {
  document_.reset();
  documentFile_.clear();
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
  write(documentFile_);
}

void Session::write(const std::filesystem::path& file) {
  try {
    const auto& editor = *document();
    files::replaceFile(file, [&](const files::BlockWriter& write) { editor.writeBytes(write); });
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
