#include "tests/studio/studio_child.h"

#include <fcntl.h>
#include <linux/ptrace.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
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
  if (limits.memoryLimit) {
    const rlimit limit{static_cast<rlim_t>(*limits.memoryLimit), static_cast<rlim_t>(*limits.memoryLimit)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  if (limits.traced && ::syscall(SYS_ptrace, PTRACE_TRACEME, 0, 0, 0) != 0) _exit(126);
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
    const std::string_view name(*entry, std::strcspn(*entry, "="));
    const bool unset = std::find(limits.unset.begin(), limits.unset.end(), name) != limits.unset.end();
    if (name != "SCRIVLET_DRIVE_C" && !unset) env.emplace_back(*entry);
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
  return ended();
}

ChildRun StudioChild::waitTracing(const std::function<void(pid_t child, const SystemCallExit& call)>& onExit) {
  int wstatus = 0;
  if (::waitpid(pid_, &wstatus, 0) != pid_ || !WIFSTOPPED(wstatus)) throw std::runtime_error("not traced");
  ::syscall(SYS_ptrace, PTRACE_SETOPTIONS, pid_, 0, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  SystemCallExit call;
  int signal = 0;
  for (;;) {
    ::syscall(SYS_ptrace, PTRACE_SYSCALL, pid_, 0, signal);
    signal = 0;
    while (::waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus) || WIFSIGNALED(wstatus)) break;
    if (std::chrono::steady_clock::now() >= deadline_) {
      timedOut_ = true;
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &wstatus, 0);
      break;
    }
    if (WSTOPSIG(wstatus) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(wstatus) == SIGTRAP ? 0 : WSTOPSIG(wstatus);
      continue;
    }
    ptrace_syscall_info info{};
    ::syscall(SYS_ptrace, PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info);
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      call.number = static_cast<long>(info.entry.nr);
      std::copy(std::begin(info.entry.args), std::end(info.entry.args), std::begin(call.args));
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      call.result = info.exit.rval;
      onExit(pid_, call);
    }
  }
  wstatus_ = wstatus;
  return ended();
}

ChildRun StudioChild::ended() {
  ChildRun run;
  run.timedOut = timedOut_;
  run.status = WIFEXITED(*wstatus_) ? WEXITSTATUS(*wstatus_) : 128 + WTERMSIG(*wstatus_);
  if (!limits_.output) run.out = readBytes(capture_.path() / "out");
  run.err = readBytes(capture_.path() / "err");
  return run;
}

}  // namespace scrivlet::testing
