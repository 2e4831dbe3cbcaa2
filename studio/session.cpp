#include "studio/session.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/error.h"
#include "core/int16.h"
#include "platform/standin/installation.h"
#include "studio/host_error.h"

namespace scrivlet::studio {
namespace {

std::string quoted(const std::filesystem::path& file) { return "'" + file.u8string() + "'"; }

}  // namespace

std::string readFile(const std::filesystem::path& file) {
  std::error_code failure;
  const auto status = std::filesystem::status(file, failure);
  if (failure) throw HostError("cannot read " + quoted(file) + ": " + failure.message());
  if (!std::filesystem::is_regular_file(status)) {
    throw HostError("cannot read " + quoted(file) + ": not a file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw HostError("cannot read " + quoted(file) + ": cannot open it");
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw HostError("cannot read " + quoted(file));
  return bytes;
}

Session::Session(const Options& options, AddinBinding& binding, std::ostream& err)
    : driveC_(options.driveC),
      options_(options),
      binding_(binding),
      err_(err),
      app_(std::make_shared<standin::StandinApplication>(options.idePath, err)) {}

bool Session::intoTheAddin(const std::string& call, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const Error& error) {
    err_ << "studio: " << where_ << call << " failed: error " << error.number() << " from "
         << toUtf8(error.source()) << ": " << toUtf8(error.description()) << '\n'
         << std::flush;
    failed_ = true;
    return false;
  }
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
  err_ << "studio: " << where_ << "OnConnection returned " << result << ": the add-in refused\n"
       << std::flush;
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
  document_ = standin::TextEditor::fromBytes(readFile(file));
  documentFile_ = file;
  app_->setActiveDocument(document_);
}

void Session::close() {
  document_.reset();
  documentFile_.clear();
  app_->setActiveDocument(nullptr);
}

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
  const auto bytes = document()->toBytes();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw HostError("cannot write " + quoted(file));
}

void Session::write(std::ostream& out) {
  const auto bytes = document()->toBytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw HostError("cannot write the document to standard output");
}

}  // namespace scrivlet::studio
