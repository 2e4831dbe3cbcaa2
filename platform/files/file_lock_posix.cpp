// POSIX only: the lock of FileLock, flock on the file's own open file description.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/files/file_lock.h"
#include "platform/files/file_reading.h"

namespace scrivlet::files {

struct FileLock::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

FileReadError readError(int error) { return FileReadError(std::generic_category().message(error)); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    auto held = std::make_unique<Held>();
    held->fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (held->fd < 0) throw readError(errno);
    struct stat opened {};
    if (::fstat(held->fd, &opened) != 0) throw readError(errno);
    if (!S_ISREG(opened.st_mode)) return;
    if (::flock(held->fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat named {};
      // Replaced while this run waited: the lock of the file that went is no lock at all.
      if (::stat(file.c_str(), &named) == 0 && sameFile(opened, named)) {
        held_ = std::move(held);
        return;
      }
      continue;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) throw readError(errno);
    if (std::chrono::steady_clock::now() >= deadline) throw FileLockTimeout("another run holds it");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FileLock::~FileLock() = default;

}  // namespace scrivlet::files
