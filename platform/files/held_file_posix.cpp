// POSIX only: HeldFile through descriptors, the file's and its folder's, with openat,
// fstatat and renameat, so that no name is looked up again once the file is opened.
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/files/descriptor_posix.h"
#include "platform/files/file_replacement_system.h"
#include "platform/files/held_file.h"

namespace scrivlet::files {
namespace {

// How often a name that was a file when its links were followed is a link when opened (a
// link renamed over it meanwhile) before the run gives up.
constexpr int kMostOpenings = 8;

FileReadError readError(int error) { return FileReadError(std::generic_category().message(error)); }

FileWriteError changedError() {
  return FileWriteError(
      "it changed since it was read (another program wrote it, or renamed another file or a link over it); "
      "nothing was written");
}

// Whether two looks at a file found the same file with the same bytes.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
bool sameContent(const struct stat& a, const struct stat& b) {
  return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The lock's one byte: far beyond the end of any file, so that on Windows, where such a
// lock keeps others from the bytes it covers, no reader ever meets it.
constexpr off_t kLockOffset = off_t{1} << 62;

struct flock lockRange(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kLockOffset;
  range.l_len = 1;
  return range;
}

int setLock(int fd, short type) {
  struct flock range = lockRange(type);
  return ::fcntl(fd, F_OFD_SETLK, &range);
}

std::string userName(uid_t uid) {
  const passwd* user = ::getpwuid(uid);
  return user ? std::string(user->pw_name) : std::to_string(uid);
}

std::string describedProcess(const std::string& pid) {
  std::ifstream commandFile("/proc/" + pid + "/comm");
  std::string command;
  std::getline(commandFile, command);
  struct stat process {};
  const std::string owner = ::stat(("/proc/" + pid).c_str(), &process) == 0 ? " of user " + userName(process.st_uid) : "";
  return "process " + pid + (command.empty() ? "" : " (" + command + ")") + owner;
}

// Whether a line of the system's list of locks is one held on the file "MAJ:MIN:INODE".
bool holdsIt(const std::string& line, const std::string& file, std::string& pid) {
  if (line.find(" -> ") != std::string::npos) return false;  // one waiting, not holding
  std::istringstream fields(line);
  std::string number, kind, advisory, access, where;
  return static_cast<bool>(fields >> number >> kind >> advisory >> access >> pid >> where) && where == file;
}

// Who holds a lock on the file: "process 4242 (studio) of user bob", or empty where the
// system does not tell this user. A lock of an open file description lists no process in
// the system's list; the process is found by the descriptor that holds it.
std::string lockHolder(const struct stat& file) {
  char device[32];
  std::snprintf(device, sizeof device, "%02x:%02x:", major(file.st_dev), minor(file.st_dev));
  const std::string wanted = device + std::to_string(file.st_ino);
  std::ifstream locks("/proc/locks");
  std::string pid;
  bool listed = false;
  for (std::string line; std::getline(locks, line);) {
    if (!holdsIt(line, wanted, pid)) continue;
    if (pid[0] != '-') return describedProcess(pid);
    listed = true;
  }
  if (!listed) return {};
  std::error_code failure;
  for (std::filesystem::directory_iterator processes("/proc", failure), end; !failure && processes != end;
       processes.increment(failure)) {
    const auto process = processes->path().filename().string();
    if (process.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    for (std::filesystem::directory_iterator fds(processes->path() / "fdinfo", unreadable), last;
         !unreadable && fds != last; fds.increment(unreadable)) {
      std::ifstream information(fds->path());
      for (std::string line; std::getline(information, line);) {
        if (line.compare(0, 5, "lock:") == 0 && holdsIt(line.substr(5), wanted, pid)) return describedProcess(process);
      }
    }
  }
  return {};
}

}  // namespace

struct HeldFile::Opened {
  Descriptor folder{-1};
  std::filesystem::path target;  // the file's name, links followed
  std::string name;              // its name in `folder`
  Descriptor file{-1};
  int notWritable = 0;     // why it could not be opened for writing
  bool locked = false;
  struct stat expected {};  // as read, or as opened; st_nlink 0: missing
};

namespace {

// The file's folder and the file in it, opened once; a link put in its place between the
// following of links and the opening is followed anew.
void openOnce(HeldFile::Opened& opened, const std::filesystem::path& file) {
  for (int opening = 0;; ++opening) {
    std::filesystem::path target;
    try {
      target = system::finalTarget(file);
    } catch (const FileWriteError& failure) {
      throw FileReadError(failure.what());
    }
    const auto folder = target.parent_path();
    Descriptor folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0 && errno == EACCES) {
      folderFd = Descriptor(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (folderFd.get() < 0) throw readError(errno);
    const auto name = target.filename().string();
    constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int notWritable = 0;
    int fd = ::openat(folderFd.get(), name.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY || errno == EISDIR)) {
      notWritable = errno;
      fd = ::openat(folderFd.get(), name.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0 && errno == ELOOP && opening + 1 < kMostOpenings) continue;
    if (fd < 0 && errno != ENOENT) throw readError(errno);
    opened.folder = std::move(folderFd);
    opened.target = target;
    opened.name = name;
    opened.file = Descriptor(fd);
    opened.notWritable = notWritable;
    opened.expected = {};
    if (fd >= 0 && ::fstat(fd, &opened.expected) != 0) throw readError(errno);
    return;
  }
}

bool isRegular(const HeldFile::Opened& opened) {
  return opened.file.get() >= 0 && S_ISREG(opened.expected.st_mode);
}

// The name as it is now, links not followed; st_nlink 0 when nothing has it.
struct stat named(const HeldFile::Opened& opened) {
  struct stat now {};
  if (::fstatat(opened.folder.get(), opened.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) now = {};
  return now;
}

// The new file beside the target, made in the held folder and removed again unless it has
// been renamed over the target.
class Replacement {
 public:
  explicit Replacement(const HeldFile::Opened& opened) : folder_(opened.folder.get()) {
    static unsigned long counter = 0;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      name_ = replacementName(opened.name, system::processIdentity(), ++counter).string();
      // No access for anyone else until the old file's owners and mode are given to it.
      fd_ = ::openat(folder_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      error = fd_ < 0 ? errno : 0;
    }
    if (fd_ >= 0) return;
    if (error != EACCES && error != EPERM && error != EROFS) throw system::systemWriteError(static_cast<unsigned long>(error));
    const std::error_code cause(error, std::generic_category());
    throw system::refusedByFolderError(opened.target.parent_path(), cause.message(), cause);
  }
  ~Replacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  int fd() const { return fd_; }

  void write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const auto n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
      done += static_cast<std::size_t>(n);
    }
  }

  // The old file's owner and group where this user may give them (root may; an owner may
  // keep a group of his), else this user's; a group not kept gets no more than the old
  // file gave everyone. The set-user-id, set-group-id and sticky bits only with both
  // owners kept, and only once the last byte is written (a write clears them): the mode
  // to give then.
  mode_t keepOwnersAndMode(const struct stat& old) {
    const bool bothGiven = ::fchown(fd_, old.st_uid, old.st_gid) == 0;
    const bool groupGiven = bothGiven || ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
    struct stat now {};
    if (::fstat(fd_, &now) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    const bool ownersKept = groupGiven && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    mode_t mode = old.st_mode & 0777;
    if (now.st_gid != old.st_gid) mode = (mode & ~mode_t{070}) | (mode & ((old.st_mode & 07) << 3));
    if (::fchmod(fd_, mode) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    return ownersKept ? mode | (old.st_mode & 07000) : mode;
  }

  void finish(mode_t lastMode, bool setMode) {
    if (setMode && ::fchmod(fd_, lastMode) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    if (::fsync(fd_) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
  }

  void renameOver(const std::string& name, bool replacing) {
    int renamed = replacing ? ::renameat(folder_, name_.c_str(), folder_, name.c_str())
                            : ::renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && !replacing && errno == EINVAL) {
      // A file system without the flag: looked at once more, as close to the rename as can be.
      struct stat there {};
      if (::fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) throw changedError();
      renamed = ::renameat(folder_, name_.c_str(), folder_, name.c_str());
    }
    if (renamed != 0 && errno == EEXIST) throw changedError();
    if (renamed != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    renamed_ = true;
  }

  int release() { return std::exchange(fd_, -1); }

 private:
  int folder_;
  std::string name_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Whether another run is replacing the file: its new file stands beside it, locked. A run
// of studio.exe (under Wine) lets go of the old file's lock as it closes it, just before it
// renames the new one over it, since Windows renames over no open file.
bool replacementUnderWay(const HeldFile::Opened& opened) {
  for (const auto& entry : entryNames(opened.folder.get())) {
    if (!isReplacementOfAnother(entry, opened.name)) continue;
    const Descriptor beside(
        ::openat(opened.folder.get(), entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct flock range = lockRange(F_WRLCK);
    if (beside.get() >= 0 && ::fcntl(beside.get(), F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK) return true;
  }
  return false;
}

}  // namespace

HeldFile::HeldFile(const std::filesystem::path& file, std::optional<std::chrono::milliseconds> lockBound)
    : opened_(std::make_unique<Opened>()) {
  const auto deadline = std::chrono::steady_clock::now() + lockBound.value_or(std::chrono::milliseconds(0));
  for (;;) {
    openOnce(*opened_, file);
    if (!lockBound || !isRegular(*opened_) || opened_->notWritable) return;
    if (setLock(opened_->file.get(), F_WRLCK) == 0) {
      // Replaced while this run waited: the lock of the file that went is no lock at all.
      if (!sameFile(named(*opened_), opened_->expected)) continue;
      // The next opening lets go of this lock with the descriptor.
      if (!replacementUnderWay(*opened_)) {
        opened_->locked = true;
        return;
      }
    } else if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      throw readError(errno);
    }
    if (std::chrono::steady_clock::now() >= deadline) throw FileLockTimeout(lockHolder(opened_->expected));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

HeldFile::~HeldFile() = default;

std::size_t HeldFile::read(std::size_t most, ByteReceiver& receiver) {
  if (opened_->file.get() < 0) throw readError(ENOENT);
  if (!S_ISREG(opened_->expected.st_mode)) throw FileReadError("not a file");
  const auto fd = opened_->file.get();
  struct stat before {};
  if (::fstat(fd, &before) != 0) throw readError(errno);
  const auto size = static_cast<std::size_t>(std::max<off_t>(before.st_size, 0));
  receiver.expect(size);
  // One block, reused: a file that grows meanwhile is read to most + 1 bytes at the most.
  std::string block(std::min(readBlockBytes(size), most + 1), '\0');
  std::size_t done = 0;
  while (done <= most) {
    const auto n = ::pread(fd, block.data(), std::min(block.size(), most + 1 - done), static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw readError(errno);
    if (n == 0) break;
    receiver.receive(std::string_view(block.data(), static_cast<std::size_t>(n)));
    done += static_cast<std::size_t>(n);
  }
  struct stat after {};
  if (::fstat(fd, &after) != 0) throw readError(errno);
  const bool whole = done > most || done == size;
  if (!whole || !sameContent(before, after)) throw FileReadError("it changed while it was read");
  if (!sameFile(named(*opened_), after)) throw FileReplaced();
  opened_->expected = after;
  return done;
}

void HeldFile::replace(const std::function<void(const BlockWriter&)>& writeBlocks) {
  auto& opened = *opened_;
  const bool exists = opened.file.get() >= 0;
  struct stat old {};
  if (exists) {
    if (!S_ISREG(opened.expected.st_mode)) throw FileWriteError("not a file");
    if (::fstat(opened.file.get(), &old) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    // Read-only means read-only here even for root, who could write it: an editor keeps it.
    if ((old.st_mode & 0222) == 0) throw system::systemWriteError(EACCES);
    if (opened.notWritable) throw system::systemWriteError(static_cast<unsigned long>(opened.notWritable));
    // A new file in its place would part its names: the others would keep the old text.
    if (old.st_nlink > 1) throw system::partingLinksError(static_cast<unsigned long>(old.st_nlink));
  }
  removeStaleReplacements(opened.target);
  Replacement replacement(opened);
  const mode_t lastMode = exists ? replacement.keepOwnersAndMode(old) : 0;
  writeBlocks([&](std::string_view block) { replacement.write(block); });
  replacement.finish(lastMode, exists && (lastMode & 07000));
  // The new file locked before it takes the name, so the runs waiting meet it locked.
  if (opened.locked && setLock(replacement.fd(), F_WRLCK) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
  if (exists) {
    struct stat now {};
    if (::fstat(opened.file.get(), &now) != 0) throw system::systemWriteError(static_cast<unsigned long>(errno));
    if (now.st_nlink > 1) throw system::partingLinksError(static_cast<unsigned long>(now.st_nlink));
    if (!sameContent(named(opened), opened.expected) || !sameContent(now, opened.expected)) throw changedError();
  }
  replacement.renameOver(opened.name, exists);
  ::fsync(opened.folder.get());  // the rename made durable; the file is replaced already
  opened.file = Descriptor(replacement.release());
  opened.notWritable = 0;
  if (::fstat(opened.file.get(), &opened.expected) != 0) opened.expected = {};
}

}  // namespace scrivlet::files
