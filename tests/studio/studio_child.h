#pragma once
// The studio binary as a child process that the test can bound, limit and kill.
//   StudioChild child({"--drive-c", c, "run", script}, {.timeout = std::chrono::seconds(60)});
//   child.kill();                       // SIGKILL, e.g. once a save has begun
//   auto run = child.wait();            // run.status, run.out, run.err, run.timedOut
// A child still running at its timeout is killed, and the run says so: a hang fails the
// test by its process, not by a timing assertion.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace scrivlet::testing {

struct ChildLimits {
  std::chrono::seconds timeout{120};
  // The largest file the child may write (RLIMIT_FSIZE), in bytes; a write beyond it fails
  // with EFBIG (SIGXFSZ is ignored), as a full disk would fail it, also for root.
  std::optional<std::uint64_t> fileSizeLimit;
  // SIGXFSZ as a shell leaves it (it ends the process), so that only studio can ignore it.
  bool fileSizeSignalAsIs = false;
  // The child's standard input; /dev/null when none is given.
  std::optional<std::filesystem::path> input;
  // Where the child's standard output goes instead of ChildRun::out (e.g. /dev/full).
  std::optional<std::filesystem::path> output;
  // "NAME=value" entries added to the test's own environment, which never passes
  // SCRIVLET_DRIVE_C on unless given here.
  std::vector<std::string> environment;
  // Names taken out of the child's environment (e.g. "HOME").
  std::vector<std::string> unset;
  // The most address space the child may have (RLIMIT_AS), in bytes: memory runs out.
  std::optional<std::uint64_t> memoryLimit;
  // Stopped at each system call for StudioChild::waitTracing.
  bool traced = false;
};

// A system call of a traced child, as it returns: its number and arguments, and its result
// (a negative errno when it failed).
struct SystemCallExit {
  long number = -1;
  std::uint64_t args[6] = {};
  std::int64_t result = 0;
};

struct ChildRun {
  int status = -1;        // the exit status, or 128 + the signal that ended it
  bool timedOut = false;
  std::string out;
  std::string err;
};

class StudioChild {
 public:
  explicit StudioChild(const std::vector<std::string>& args, ChildLimits limits = {});
  ~StudioChild();
  StudioChild(const StudioChild&) = delete;
  StudioChild& operator=(const StudioChild&) = delete;

  bool running();
  void kill();
  ChildRun wait();
  // For a child started traced: runs it to its end, calling `onExit` as each of its system
  // calls returns, while the child waits.
  ChildRun waitTracing(const std::function<void(pid_t child, const SystemCallExit& call)>& onExit);

 private:
  TempFolder capture_;
  ChildLimits limits_;
  ChildRun ended();

  std::chrono::steady_clock::time_point deadline_;
  pid_t pid_ = -1;
  std::optional<int> wstatus_;
  bool timedOut_ = false;
};

inline ChildRun runStudioChild(const std::vector<std::string>& args, ChildLimits limits = {}) {
  return StudioChild(args, limits).wait();
}

}  // namespace scrivlet::testing
