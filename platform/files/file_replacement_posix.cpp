// POSIX only: the operating system's side of replaceFile.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files/descriptor_posix.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_replacement_system.h"

namespace scrivlet::files::system {
namespace {

// Links followed before giving up, as the kernel does for one path.
constexpr int kMostLinks = 40;

FileWriteError systemError(int error) {
  const std::error_code cause(error, std::generic_category());
  return FileWriteError(cause.message(), cause);
}

// A folder that lets no new file be made in it is the cause, not the file beside it.
FileWriteError refusedByFolder(const std::filesystem::path& folder, int error) {
  if (error != EACCES && error != EPERM && error != EROFS) return systemError(error);
  const std::error_code cause(error, std::generic_category());
  return refusedByFolderError(folder, cause.message(), cause);
}

// The new file beside the target, removed again unless it has been renamed over it.
class Replacement {
 public:
  explicit Replacement(const std::filesystem::path& target) {
    static unsigned long counter = 0;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      path_ = replacementName(target, currentProcessId(), ++counter);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = fd_ < 0 ? errno : 0;
    }
    if (fd_ < 0) throw refusedByFolder(target.parent_path(), error);
  }
  ~Replacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const auto n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw systemError(errno);
      done += static_cast<std::size_t>(n);
    }
  }

  // The old file's owner and group where this user may give them (root may; an owner may
  // keep a group of his), else this user's. Its set-user-id, set-group-id and sticky bits
  // only with both owners kept: a new owner never gains rights that the old file granted.
  void keepOwnersAndMode(const struct stat& old) {
    const bool bothGiven = ::fchown(fd_, old.st_uid, old.st_gid) == 0;
    const bool groupGiven = bothGiven || ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
    struct stat now {};
    if (::fstat(fd_, &now) != 0) throw systemError(errno);
    const bool ownersKept = groupGiven && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (::fchmod(fd_, old.st_mode & (ownersKept ? 07777 : 0777)) != 0) throw systemError(errno);
  }

  void renameOver(const std::filesystem::path& target) {
    if (::fsync(fd_) != 0) throw systemError(errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw systemError(errno);
    if (::rename(path_.c_str(), target.c_str()) != 0) throw systemError(errno);
    renamed_ = true;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Makes the rename itself durable; the file is already replaced, so a failure here is not
// one of the write.
void syncFolder(const std::filesystem::path& folder) {
  const Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::filesystem::path finalTarget(const std::filesystem::path& file) {
  auto target = file;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
      if (errno == ENOENT) return target;  // a new file, or the end of a dangling link
      throw systemError(errno);
    }
    if (!S_ISLNK(status.st_mode)) return target;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const auto length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) throw systemError(errno);
    link.resize(static_cast<std::size_t>(length));
    const std::filesystem::path next(link);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw systemError(ELOOP);
}

void writeReplacement(const std::filesystem::path& target,
                      const std::function<void(const BlockWriter&)>& writeBlocks) {
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw systemError(errno);
  if (exists && !S_ISREG(old.st_mode)) throw FileWriteError("not a file");
  // Read-only means read-only here even for root, who could write it: an editor keeps it.
  if (exists && (old.st_mode & 0222) == 0) throw systemError(EACCES);
  if (exists && ::access(target.c_str(), W_OK) != 0) throw systemError(errno);
  // A new file in its place would part its names: the others would keep the old text.
  if (exists && old.st_nlink > 1) throw partingLinksError(static_cast<unsigned long>(old.st_nlink));
  Replacement replacement(target);
  if (exists) replacement.keepOwnersAndMode(old);
  writeBlocks([&](std::string_view block) { replacement.write(block); });
  replacement.renameOver(target);
  syncFolder(target.parent_path());
}

bool renameFolderUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) {
  int renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // A file system without the flag: a plain rename replaces only an empty folder.
  if (renamed != 0 && errno == EINVAL) renamed = ::rename(from.c_str(), to.c_str());
  if (renamed == 0) return true;
  if (errno == EEXIST || errno == ENOTEMPTY) return false;
  throw systemError(errno);
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::getpid()); }

bool processRuns(unsigned long id) {
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace scrivlet::files::system
