// What telling a regular file costs each trace line on Linux: one open-append-close of the
// trace file with no check, and with each call that tells (FIOQSIZE, as the stand-in's drive C
// asks; statx asking only for the type; fstat), in turn, round after round, so that a busy
// machine slows all of them alike. The counters are each check's nanoseconds beyond the bare
// cycle, medians over the rounds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace scrivlet::bench {
namespace {

enum Check { kNone, kFioqsize, kStatxType, kFstat, kChecks };

bool isRegular(Check check, int fd) {
  switch (check) {
    case kFioqsize: {
      loff_t bytesUsed = 0;
      return ::ioctl(fd, FIOQSIZE, &bytesUsed) == 0;
    }
    case kStatxType: {
      struct statx status {};
      return ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &status) == 0 && S_ISREG(status.stx_mode);
    }
    case kFstat: {
      struct stat status {};
      return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    }
    default:
      return true;
  }
}

constexpr int kLinesPerRound = 200;

// Seconds per line of kLinesPerRound cycles, each open, check, append, close.
double lineSeconds(Check check, const std::string& file, const std::string& line) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLinesPerRound; ++i) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 || !isRegular(check, fd) ||
        ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      throw std::runtime_error("cannot append to the trace file");
    }
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kLinesPerRound;
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_TraceFileCheckPerLine(benchmark::State& state) {
  testing::TempFolder folder;
  const auto file = (folder.path() / "AddInLog.txt").native();
  const std::string line = "Method: parseMethod()     Message: Start with sMethod = bool func(int nF, int nS);\r\n";
  std::array<std::vector<double>, kChecks> seconds;
  for (auto _ : state) {
    ::unlink(file.c_str());  // a file of a few runs' lines, as the trace file is
    for (int check = kNone; check < kChecks; ++check) {
      seconds[check].push_back(lineSeconds(static_cast<Check>(check), file, line));
    }
  }
  const double bare = median(seconds[kNone]);
  state.counters["line_ns"] = bare * 1e9;
  state.counters["fioqsize_ns"] = (median(seconds[kFioqsize]) - bare) * 1e9;
  state.counters["statx_type_ns"] = (median(seconds[kStatxType]) - bare) * 1e9;
  state.counters["fstat_ns"] = (median(seconds[kFstat]) - bare) * 1e9;
}

BENCHMARK(BM_TraceFileCheckPerLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace scrivlet::bench
