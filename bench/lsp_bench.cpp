// A code action's round trip through the language server on a document of 10,000 lines
// (the code action listed, the person's pick run as workspace/executeCommand, the header
// typed and sent back as workspace/applyEdit, the editor's answer to it), beside
// `studio document` on the same file with the same line (connect and load the tags, read
// the file, the command, write it, shutdown and save the tags, disconnect). Both in this
// process, with the trace appended to C:\AddInLog.txt on a drive C in a temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "diagnostics/file_system.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/drive_c_file_system.h"
#include "platform/linux/loomtree_libxml2.h"
#include "platform/standin_ide/standin_application.h"
#include "studio/direct_binding.h"
#include "studio/document_command.h"
#include "studio/lsp/language_server.h"
#include "studio/session.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::bench {
namespace {

namespace lsp = studio::lsp;

constexpr int kLines = 10000;
constexpr int kMethodLine = 5001;  // 1-based, as --line counts
const char kUri[] = "file:///bench/big.cpp";

// 10,000 lines of a class's members, one method in the middle.
std::string bigDocument() {
  std::string text = "class Big {\n public:\n";
  for (int line = 3; line < kLines; ++line) {
    text += line == kMethodLine ? "  bool func(int nF, int nS);\n"
                                : "  int member" + std::to_string(line) + ";\n";
  }
  return text + "};\n";
}

std::string frame(const lsp::Json& message) {
  const auto body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The editor's side: first initialize and the document, then one round trip each time the
// server wants more, until the benchmark is done; then shutdown and exit.
class EditorMessages : public std::streambuf {
 public:
  EditorMessages(benchmark::State& state, std::string text) : state_(state) {
    const lsp::Json opened = {
        {"uri", kUri}, {"languageId", "cpp"}, {"version", 1}, {"text", std::move(text)}};
    batch_ =
        frame({{"jsonrpc", "2.0"},
               {"id", "init"},
               {"method", "initialize"},
               {"params", {{"capabilities", lsp::Json::object()}}}}) +
        frame(
            {{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"}, {"params", {{"textDocument", opened}}}});
  }

 protected:
  int_type underflow() override {
    if (started_ && !ended_) batch_ = state_.KeepRunning() ? roundTrip() : end();
    started_ = true;
    if (batch_.empty()) return traits_type::eof();
    current_ = std::move(batch_);
    batch_.clear();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::string roundTrip() {
    const lsp::Json at = {{"line", kMethodLine - 1}, {"character", 0}};
    ++editId_;
    return frame({{"jsonrpc", "2.0"},
                  {"id", "list"},
                  {"method", "textDocument/codeAction"},
                  {"params",
                   {{"textDocument", {{"uri", kUri}}},
                    {"range", {{"start", at}, {"end", at}}},
                    {"context", {{"diagnostics", lsp::Json::array()}}}}}}) +
           frame({{"jsonrpc", "2.0"},
                  {"id", "pick"},
                  {"method", "workspace/executeCommand"},
                  {"params", {{"command", "scrivlet.document"}, {"arguments", {kUri, kMethodLine - 1}}}}}) +
           frame({{"jsonrpc", "2.0"}, {"id", editId_}, {"result", {{"applied", true}}}});
  }
  std::string end() {
    ended_ = true;
    return frame({{"jsonrpc", "2.0"}, {"id", "down"}, {"method", "shutdown"}}) +
           frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
  }

  benchmark::State& state_;
  std::string batch_;
  std::string current_;
  bool started_ = false;
  bool ended_ = false;
  int editId_ = 0;
};

// What the server writes, counted and dropped.
class CountedOutput : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += static_cast<std::size_t>(count);
    return count;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return c;
  }
};

// Drive C in a temporary folder, the platform wired as studio's main wires it.
class StandinPlatform {
 public:
  StandinPlatform() : driveC_(folder_.path() / "c") {
    std::filesystem::create_directories(folder_.path() / "c");
    setFileSystemObjectFactory(standin::driveCFileSystem(driveC_));
    setLoomtreeFactory(standin::libxml2Loomtree(driveC_));
    setMessageBoxHandler({});
    options_.driveC = folder_.path() / "c";
    options_.quiet = true;
  }
  ~StandinPlatform() {
    setFileSystemObjectFactory({});
    setLoomtreeFactory({});
  }
  const studio::Options& options() const { return options_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  testing::TempFolder folder_;
  standin::DriveC driveC_;
  studio::Options options_;
};

std::ostream& screen() {
  static std::ostream discarded(nullptr);
  return discarded;
}

void BM_LspCodeActionRoundTrip(benchmark::State& state) {
  StandinPlatform platform;
  studio::DirectBinding binding;
  studio::Session session(platform.options(), binding, screen());
  EditorMessages editor(state, bigDocument());
  CountedOutput written;
  std::ostream out(&written);
  lsp::LanguageServer server(session, editor, out, true);
  if (server.serve() != 0) state.SkipWithError("the server did not end as after shutdown and exit");
  state.counters["lines"] = kLines;
  state.counters["bytes_out_per_trip"] =
      static_cast<double>(written.bytes) / static_cast<double>(state.iterations());
}

void BM_StudioDocumentSameFile(benchmark::State& state) {
  StandinPlatform platform;
  const auto file = platform.folder() / "big.cpp";
  testing::writeBytes(file, bigDocument());
  CountedOutput written;
  std::ostream out(&written);
  for (auto _ : state) {
    studio::DirectBinding binding;
    studio::Session session(platform.options(), binding, screen());
    const auto run = studio::prepareDocument(
        platform.options(), {file.string(), "--line", std::to_string(kMethodLine), "--stdout"});
    if (run.session(session, out) != 0) state.SkipWithError("studio document failed");
  }
  state.counters["lines"] = kLines;
}

BENCHMARK(BM_LspCodeActionRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudioDocumentSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench
