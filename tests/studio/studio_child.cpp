#include "tests/studio/studio_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace scrivlet::testing {
namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeStudio(char* const* argv, char* const* envp, const char* input, const char* out,
                               const char* err, const ChildLimits& limits) {
  const int in = ::open(input, O_RDONLY);
  const int o = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) _exit(126);
  if (limits.fileSizeLimit) {
    const rlimit limit{static_cast<rlim_t>(*limits.fileSizeLimit), static_cast<rlim_t>(*limits.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    ::signal(SIGXFSZ, limits.fileSizeSignalAsIs ? SIG_DFL : SIG_IGN);
  }
  ::execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

StudioChild::StudioChild(const std::vector<std::string>& args, ChildLimits limits)
    : limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.timeout) {
  std::vector<std::string> argv{SCRIVLET_STUDIO};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argvPointers;
  for (auto& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (std::strncmp(*entry, "SCRIVLET_DRIVE_C=", 17) != 0) env.emplace_back(*entry);
  }
  env.insert(env.end(), limits.environment.begin(), limits.environment.end());
  std::vector<char*> envPointers;
  for (auto& entry : env) envPointers.push_back(entry.data());
  envPointers.push_back(nullptr);
  const auto input = limits.input ? limits.input->string() : std::string("/dev/null");
  const auto out = limits.output ? limits.output->string() : (capture_.path() / "out").string();
  const auto err = (capture_.path() / "err").string();

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) becomeStudio(argvPointers.data(), envPointers.data(), input.c_str(), out.c_str(), err.c_str(), limits_);
}

StudioChild::~StudioChild() {
  if (pid_ > 0 && !wstatus_) {
    ::kill(pid_, SIGKILL);
    int ignored = 0;
    ::waitpid(pid_, &ignored, 0);
  }
}

bool StudioChild::running() {
  if (wstatus_) return false;
  int wstatus = 0;
  const auto done = ::waitpid(pid_, &wstatus, WNOHANG);
  if (done == pid_) wstatus_ = wstatus;
  return !wstatus_;
}

void StudioChild::kill() {
  if (running()) ::kill(pid_, SIGKILL);
}

ChildRun StudioChild::wait() {
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      timedOut_ = true;
      ::kill(pid_, SIGKILL);
      int wstatus = 0;
      while (::waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
      }
      wstatus_ = wstatus;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ChildRun run;
  run.timedOut = timedOut_;
  run.status = WIFEXITED(*wstatus_) ? WEXITSTATUS(*wstatus_) : 128 + WTERMSIG(*wstatus_);
  if (!limits_.output) run.out = readBytes(capture_.path() / "out");
  run.err = readBytes(capture_.path() / "err");
  return run;
}

}  // namespace scrivlet::testing
