// The language server's costs. In this process: a code action's round trip on a document
// of 10,000 lines (the code action listed, the person's pick run as
// workspace/executeCommand, the header typed and sent back as workspace/applyEdit, the
// editor's answer to it), beside `studio document` on the same file with the same line
// (connect and load the tags, read the file, the command, write it, shutdown and save the
// tags, disconnect); and a keystroke (a didChange of one character) on documents of 10 KB,
// 1 MB and 10 MB. As the editor starts it (`studio -q lsp`, its peak memory told by time(1)):
// the action on a 50 MB document, peak_per_text its peak over the text's size; and a long
// session of many actions, whose peak must not grow with their number (ordinary lines, and
// a method on a line of 100 KB). Both with the trace appended to C:\AddInLog.txt on a drive
// C in a temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/child_run.h"
#include "diagnostics/file_system.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/drive_c_file_system.h"
#include "platform/linux/loomtree_libxml2.h"
#include "platform/standin_ide/standin_application.h"
#include "studio/direct_binding.h"
#include "studio/cli/document_command.h"
#include "studio/lsp/language_server.h"
#include "studio/session/session.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"
#include "tests/support/lsp_frames.h"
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

std::string frame(const lsp::Json& message) { return testing::framed(message.dump()); }

// The editor's side: first initialize and the document, then `work`'s messages each time
// the server wants more, until the benchmark is done; then shutdown and exit.
class EditorMessages : public std::streambuf {
 public:
  EditorMessages(benchmark::State& state, std::string text, std::function<std::string()> work)
      : state_(state), work_(std::move(work)) {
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
    if (started_ && !ended_) batch_ = state_.KeepRunning() ? work_() : end();
    started_ = true;
    if (batch_.empty()) return traits_type::eof();
    current_ = std::move(batch_);
    batch_.clear();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::string end() {
    ended_ = true;
    return frame({{"jsonrpc", "2.0"}, {"id", "down"}, {"method", "shutdown"}}) +
           frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
  }

  benchmark::State& state_;
  std::function<std::string()> work_;
  std::string batch_;
  std::string current_;
  bool started_ = false;
  bool ended_ = false;
};

// One round trip: the code action listed, picked, and the editor's answer to edit `editId`.
std::string roundTrip(int editId) {
  const lsp::Json at = {{"line", kMethodLine - 1}, {"character", 0}};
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
         frame({{"jsonrpc", "2.0"}, {"id", editId}, {"result", {{"applied", true}}}});
}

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
  int editId = 0;
  EditorMessages editor(state, bigDocument(), [&editId] { return roundTrip(++editId); });
  CountedOutput written;
  std::ostream out(&written);
  lsp::StreamTransport transport(editor, out);
  lsp::LanguageServer server(session, transport, true);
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

// A class of `size` bytes or a little more: members, and a method (its 0-based line in
// `methodLine`) in the middle or on line 5,000, within the lines the add-in can count,
// whose parameter list is `padding` blanks longer.
std::string classOfSize(std::size_t size, std::size_t& methodLine, std::size_t padding = 0) {
  std::string text = "class Big {\n public:\n";
  methodLine = 0;
  for (std::size_t line = 2; text.size() < size; ++line) {
    if (methodLine == 0 && (text.size() >= size / 2 || line == 5000)) {
      methodLine = line;
      text += "  bool func(int nF," + std::string(padding, ' ') + " int nS);\n";
    } else {
      text += "  int member" + std::to_string(line) + ";\n";
    }
  }
  return text + "};\n";
}

lsp::Json didChange(std::size_t version, std::size_t line, std::size_t from, std::size_t to, const char* text) {
  const lsp::Json start = {{"line", line}, {"character", from}};
  const lsp::Json end = {{"line", line}, {"character", to}};
  return {{"jsonrpc", "2.0"},
          {"method", "textDocument/didChange"},
          {"params",
           {{"textDocument", {{"uri", kUri}, {"version", version}}},
            {"contentChanges", {{{"range", {{"start", start}, {"end", end}}}, {"text", text}}}}}}};
}

// A keystroke each time: 200 characters typed into line `line` and taken away again, one
// at a time, as a person types and deletes.
class Keystrokes {
 public:
  explicit Keystrokes(std::size_t line) {
    constexpr std::size_t kTyped = 200;
    for (std::size_t i = 0; i < kTyped; ++i) keys_.push_back(frame(didChange(2 + i, line, 2 + i, 2 + i, "x")));
    for (std::size_t i = kTyped; i-- > 0;) keys_.push_back(frame(didChange(2 + 2 * kTyped - i, line, 2 + i, 3 + i, "")));
  }
  std::string operator()() { return keys_[next_++ % keys_.size()]; }

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

void BM_LspKeystroke(benchmark::State& state) {
  StandinPlatform platform;
  studio::DirectBinding binding;
  studio::Session session(platform.options(), binding, screen());
  std::size_t method = 0;
  auto text = classOfSize(static_cast<std::size_t>(state.range(0)), method);
  const auto middle = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) / 2;
  EditorMessages editor(state, std::move(text), Keystrokes(middle));
  CountedOutput written;
  std::ostream out(&written);
  lsp::StreamTransport transport(editor, out);
  lsp::LanguageServer server(session, transport, true);
  if (server.serve() != 0) state.SkipWithError("the server did not end as after shutdown and exit");
  state.counters["document_MiB"] = static_cast<double>(state.range(0)) / (1 << 20);
}

// `studio -q lsp` as the editor starts it, its input written to a file first: initialize,
// the document, `actions` times the person's pick of the action (and the editor's answer
// to the edit, which it does not apply: each types the same header again), shutdown, exit.
class ServerRun {
 public:
  ServerRun(std::size_t size, int actions, std::size_t padding = 0)
      : input_((platform_.folder() / "input").native()) {
    std::size_t line = 0;
    auto text = classOfSize(size, line, padding);
    textBytes_ = text.size();
    std::ofstream in(input_, std::ios::binary);
    in << frame({{"jsonrpc", "2.0"},
                 {"id", "init"},
                 {"method", "initialize"},
                 {"params", {{"capabilities", lsp::Json::object()}}}});
    in << frame({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "cpp"}, {"version", 1}, {"text", std::move(text)}}}}}});
    for (int action = 0; action < actions; ++action) {
      in << frame({{"jsonrpc", "2.0"},
                   {"id", "pick"},
                   {"method", "workspace/executeCommand"},
                   {"params", {{"command", "scrivlet.document"}, {"arguments", {kUri, line}}}}})
         << frame({{"jsonrpc", "2.0"}, {"id", action + 1}, {"result", {{"applied", true}}}});
    }
    in << frame({{"jsonrpc", "2.0"}, {"id", "down"}, {"method", "shutdown"}})
       << frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
    if (!in.flush()) throw std::runtime_error("cannot write " + input_);
    // The first run installs drive C; each action must type its header.
    const auto out = (platform_.folder() / "output").native();
    run(server(), input_, out);
    const auto written = testing::readBytes(out);
    int edits = 0;
    for (auto at = written.find("workspace/applyEdit"); at != std::string::npos;
         at = written.find("workspace/applyEdit", at + 1)) {
      ++edits;
    }
    if (edits != actions) throw std::runtime_error("an action typed no header: " + written.substr(0, 400));
  }
  std::vector<std::string> server() const {
    return {SCRIVLET_STUDIO, "-q", "--drive-c", platform_.options().driveC.native(), "lsp"};
  }
  double seconds() const { return run(server(), input_, ""); }
  double peakBytes() const { return bench::peakBytes(server(), input_, platform_.folder()); }
  std::size_t textBytes() const { return textBytes_; }

 private:
  StandinPlatform platform_;
  std::string input_;
  std::size_t textBytes_ = 0;
};

void BM_LspActionPeak(benchmark::State& state) {
  try {
    const ServerRun run(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) state.SetIterationTime(run.seconds());
    const auto peak = run.peakBytes();
    state.counters["peak_MiB"] = peak / (1 << 20);
    state.counters["peak_per_text"] = peak / static_cast<double>(run.textBytes());
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}

void BM_LspSessionPeak(benchmark::State& state) {
  try {
    const ServerRun run(10 << 10, static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) state.SetIterationTime(run.seconds());
    state.counters["peak_MiB"] = run.peakBytes() / (1 << 20);
    state.counters["actions"] = static_cast<double>(state.range(0));
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}

BENCHMARK(BM_LspCodeActionRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudioDocumentSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspKeystroke)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LspActionPeak)->Args({50 << 20, 0})->Args({50 << 20, 1})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspSessionPeak)
    ->Args({40, 0})->Args({3000, 0})->Args({4, 100 << 10})->Args({40, 100 << 10})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench
