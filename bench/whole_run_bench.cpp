// Whole runs of `studio document FILE --line 6 --stdout` (and of the filter, FILE on standard
// input) as a user starts them, each beside the copy of the same file that no run can beat:
// `cp FILE` and `cat < FILE`, one after the other in every iteration, so that a busy machine
// slows both alike. The files are examples/clamp.cpp followed by this machine's C++ headers,
// to 10 KB, 5 MB and 50 MB. The runs share one drive C, installed by a first run before the
// timing starts. run_per_cp and run_per_cat are the ratios; peak_per_file is the run's peak
// memory (its maximum resident set, of one more run, untimed) over the file's size, and
// BM_PeakOfEachKindOfFile gives it for files of each kind the editor reads, BM_PeakOnALongLine
// for the caret on a line of 10 MB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/child_run.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::bench {
namespace {

namespace fs = std::filesystem;

// The example, its method on line 6, then real code up to `size` bytes, written to `file` a
// header at a time: the benchmark's own memory stays small, since a child's peak counts it.
void writeDocument(const fs::path& file, std::size_t size) {
  std::vector<fs::path> headers;
  for (const auto& entry : fs::recursive_directory_iterator("/usr/include/c++")) {
    if (entry.is_regular_file()) headers.push_back(entry.path());
  }
  std::sort(headers.begin(), headers.end());
  std::ofstream out(file, std::ios::binary);
  std::string bytes = testing::readBytes(fs::path(SCRIVLET_SOURCE_DIR) / "examples" / "clamp.cpp");
  for (std::size_t written = 0, next = 0; written < size; next = (next + 1) % headers.size()) {
    bytes.resize(std::min(bytes.size(), size - written));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written += bytes.size();
    bytes = testing::readBytes(headers[next]);
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + file.native());
}

// One pair of runs an iteration: the run (timed) and its floor.
template <class Pair>
void runBesideFloor(benchmark::State& state, const char* ratioName, double peak, Pair pair) {
  double runs = 0;
  double floors = 0;
  for (auto _ : state) {
    try {
      const auto [mine, floor] = pair();
      state.SetIterationTime(mine);
      runs += mine;
      floors += floor;
    } catch (const std::exception& failure) {
      state.SkipWithError(failure.what());
      return;
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floors / n * 1e3;
  state.counters[ratioName] = runs / floors;
  state.counters["peak_MiB"] = peak / (1 << 20);
  state.counters["peak_per_file"] = peak / static_cast<double>(state.range(0));
}

class WholeRuns {
 public:
  explicit WholeRuns(std::size_t size) : file_((folder_.path() / "big.cpp").native()) {
    writeDocument(file_, size);
    run(document(file_), "", out());  // installs drive C
  }
  std::vector<std::string> document(const std::string& file) const {
    return {SCRIVLET_STUDIO, "-q", "--drive-c", (folder_.path() / "drive_c").native(), "document", file,
            "--line", "6", "--stdout"};
  }
  const std::string& file() const { return file_; }
  std::string out() const { return (folder_.path() / "out.cpp").native(); }
  double peakBytes(const std::vector<std::string>& argv, const std::string& in) const {
    return bench::peakBytes(argv, in, folder_.path());
  }

 private:
  testing::TempFolder folder_;
  std::string file_;
};

void BM_DocumentRunBesideCp(benchmark::State& state) {
  const WholeRuns runs(static_cast<std::size_t>(state.range(0)));
  const double peak = runs.peakBytes(runs.document(runs.file()), "");
  runBesideFloor(state, "run_per_cp", peak, [&] {
    const auto mine = run(runs.document(runs.file()), "", runs.out());
    return std::pair(mine, run({SCRIVLET_CP, runs.file(), runs.out()}, "", ""));
  });
}

void BM_FilterRunBesideCat(benchmark::State& state) {
  const WholeRuns runs(static_cast<std::size_t>(state.range(0)));
  const double peak = runs.peakBytes(runs.document("-"), runs.file());
  runBesideFloor(state, "run_per_cat", peak, [&] {
    const auto mine = run(runs.document("-"), runs.file(), runs.out());
    return std::pair(mine, run({SCRIVLET_CAT}, runs.file(), runs.out()));
  });
}

// The kinds of file whose peak is measured: real code, as the whole runs read it, and the
// same spelled other ways; and ordinary lines, the same few lines of code over and over.
enum class FileKind { RealCode, ShortLines, BadLastByte, Utf16, Windows1252, OrdinaryLines };

// `size` bytes of `kind`, the example's method on line 6 in each. Short lines: 4 to 15 bytes
// with their LF. A bad last byte: real code among lines beyond ASCII, valid UTF-8 up to one
// 0xE9 at the end. UTF-16: real code in little endian, its mark first. Windows-1252: real
// code with a line of 0xE9 bytes. Ordinary lines: lines of code of 20 to 50 bytes.
void writeDocumentOfKind(const fs::path& file, std::size_t size, FileKind kind) {
  if (kind == FileKind::RealCode) return writeDocument(file, size);
  const auto realCode = file.parent_path() / "real.cpp";
  writeDocument(realCode, kind == FileKind::Utf16 ? size / 2 : size);
  std::string code = testing::readBytes(realCode);
  std::string bytes;
  bytes.reserve(size + 16);
  const auto example = code.find("\n", code.find("clamp(")) + 1;
  bytes = code.substr(0, example);
  switch (kind) {
    case FileKind::ShortLines:
      for (std::size_t length = 4; bytes.size() < size; length = length % 15 + 4) bytes += std::string(length - 1, 'x') + "\n";
      break;
    case FileKind::BadLastByte:
      for (std::size_t at = example; bytes.size() < size && at < code.size(); at += 4096) {
        bytes += code.substr(at, 4096) + "\n// caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80\n";
      }
      bytes += "\xE9";
      break;
    case FileKind::Utf16: {
      std::string utf16 = "\xFF\xFE";
      for (const char byte : code) utf16 += std::string{byte, '\0'};
      bytes = std::move(utf16);
      break;
    }
    case FileKind::Windows1252:
      bytes += "// \xE9t\xE9\n" + code.substr(example);
      break;
    case FileKind::OrdinaryLines:
      while (bytes.size() < size) {
        bytes += "  for (int i = 0; i < count; ++i) {\n    total += values[i] * weight;\n  }\n"
                 "  return total / count;\n}\n\nint scaled(int value, int factor);\n";
      }
      break;
    case FileKind::RealCode:
      break;
  }
  std::ofstream out(file, std::ios::binary);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) {
    throw std::runtime_error("cannot write " + file.native());
  }
}

// The run beside a program that does no more than hold the text as UTF-16 and write it back
// (bench/utf16_floor.cpp), on 50 MB of real code and of ordinary lines: run_per_utf16_floor.
void BM_DocumentRunBesideUtf16Floor(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const WholeRuns runs(size);
  writeDocumentOfKind(runs.file(), size, static_cast<FileKind>(state.range(1)));
  const double peak = runs.peakBytes(runs.document(runs.file()), "");
  runBesideFloor(state, "run_per_utf16_floor", peak, [&] {
    const auto mine = run(runs.document(runs.file()), "", runs.out());
    return std::pair(mine, run({SCRIVLET_UTF16_FLOOR, runs.file()}, "", runs.out()));
  });
}

// The peak of one run on a file of each kind (peak_per_file), at 10 MB and 50 MB.
void BM_PeakOfEachKindOfFile(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const WholeRuns runs(size);
  writeDocumentOfKind(runs.file(), size, static_cast<FileKind>(state.range(1)));
  double peak = 0;
  for (auto _ : state) {
    try {
      peak = runs.peakBytes(runs.document(runs.file()), "");
    } catch (const std::exception& failure) {
      state.SkipWithError(failure.what());
      return;
    }
  }
  state.counters["peak_MiB"] = peak / (1 << 20);
  state.counters["peak_per_file"] = peak / static_cast<double>(fs::file_size(runs.file()));
}

// `size` bytes whose line 6, the caret's, is all but five bytes of them: a signature of
// parameters that the command refuses (a count beyond what the add-in holds), or code
// without a '(' ("a + a + ... b;") that the command finds no method in. Behind a method of
// its own on line 6 (`behind`), the long line is the next one and the command never reads it.
void writeOneLongLine(const fs::path& file, std::size_t size, bool signature, bool behind = false) {
  std::string bytes = behind ? "\n\n\n\n\nint f(int a);\n" : "\n\n\n\n\n";
  bytes.reserve(size + 32);
  if (signature) {
    bytes += "void f(";
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += "int a" + std::to_string(i) + ", ";
    bytes += "int z);\n";
  } else {
    bytes += "x = ";
    while (bytes.size() < size) bytes += "a + ";
    bytes += "b;\n";
  }
  std::ofstream out(file, std::ios::binary);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) {
    throw std::runtime_error("cannot write " + file.native());
  }
}

// The peak of one run with the caret on a line of 10 MB (peak_per_file): its trace lines
// quote the whole line. beyond_MiB is what the command adds to a run on the same file whose
// caret is on a method of one short line before it: the editor's text and the process are
// the same in both, so it is the command's own copies of the line.
void BM_PeakOnALongLine(benchmark::State& state) {
  const WholeRuns runs(10 << 10);
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto folder = fs::path(runs.file()).parent_path();
  const auto file = (folder / "long.cpp").native();
  const auto behind = (folder / "behind.cpp").native();
  writeOneLongLine(file, size, state.range(1) == 1);
  writeOneLongLine(behind, size, state.range(1) == 1, true);
  // The run types nothing and says so in its status, 3, which alone counts as its success.
  auto argv = runs.document(file);
  argv.insert(argv.begin(), {"/bin/sh", "-c", "\"$0\" \"$@\"; [ $? -eq 3 ]"});
  double peak = 0;
  double peakBehind = 0;
  for (auto _ : state) {
    try {
      peak = runs.peakBytes(argv, "");
      peakBehind = runs.peakBytes(runs.document(behind), "");
    } catch (const std::exception& failure) {
      state.SkipWithError(failure.what());
      return;
    }
  }
  state.counters["peak_MiB"] = peak / (1 << 20);
  state.counters["peak_per_file"] = peak / static_cast<double>(fs::file_size(file));
  state.counters["beyond_MiB"] = (peak - peakBehind) / (1 << 20);
}

BENCHMARK(BM_PeakOfEachKindOfFile)
    ->ArgsProduct({{10 << 20, 50 << 20}, {0, 1, 2, 3, 4}})->ArgNames({"bytes", "kind"})->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakOnALongLine)
    ->ArgsProduct({{10 << 20}, {0, 1}})->ArgNames({"bytes", "signature"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRunBesideCp)
    ->Arg(10 << 10)->Arg(5 << 20)->Arg(50 << 20)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRunBesideUtf16Floor)
    ->ArgsProduct({{50 << 20}, {static_cast<int>(FileKind::RealCode), static_cast<int>(FileKind::OrdinaryLines)}})
    ->ArgNames({"bytes", "kind"})->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRunBesideCat)
    ->Arg(10 << 10)->Arg(5 << 20)->Arg(50 << 20)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench
