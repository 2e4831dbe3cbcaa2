#include "platform/linux/drive_c_file_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "core/error.h"
#include "platform/standin_ide/file_errors.h"
#include "platform/standin_ide/windows_1252.h"

namespace scrivlet::standin {
namespace {

// String's own comparison goes unit by unit; the path is compared every line.
bool sameUnits(const String& a, const String& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// What the objects of one factory share, one caller at a time as the trace calls them: the
// drive, the file opened last (the trace opens the same one every line) by its folder's
// descriptor, held open, and its name in it, and the bytes of the line being written.
class SharedDriveC {
 public:
  explicit SharedDriveC(DriveC driveC) : driveC_(std::move(driveC)) {}
  SharedDriveC(const SharedDriveC&) = delete;
  SharedDriveC& operator=(const SharedDriveC&) = delete;
  ~SharedDriveC() { closeFolder(); }

  // Opens the file at `windowsPath` with `flags`: from its folder's descriptor, which saves
  // looking the folders up on each line; by its whole path where the folder cannot be held,
  // or is gone (a drive C made again while a language server runs), the folder then taken
  // again for the next line.
  int open(const String& windowsPath, int flags) {
    if (!openedLast_ || !sameUnits(windowsPath, *openedLast_)) {
      const auto host = driveC_.hostPath(windowsPath);
      hostName_ = host.native();
      leafName_ = host.filename().native();
      folderName_ = host.parent_path().native();
      openedLast_ = std::make_shared<const String>(windowsPath);
      holdFolder();
    }
    if (folder_ >= 0) {
      const int fd = ::openat(folder_, leafName_.c_str(), flags, 0644);
      if (fd >= 0 || errno != ENOENT) return fd;
      holdFolder();
    }
    return ::open(hostName_.c_str(), flags, 0644);
  }

  // The path opened last, shared with its streams: a stream names it in its errors.
  const std::shared_ptr<const String>& openedLast() const { return openedLast_; }
  std::string& lineBytes() { return lineBytes_; }

 private:
  void holdFolder() {
    closeFolder();
    folder_ = ::open(folderName_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  void closeFolder() {
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
  }

  DriveC driveC_;
  std::shared_ptr<const String> openedLast_;
  std::string hostName_;
  std::string leafName_;
  std::string folderName_;
  int folder_ = -1;
  std::string lineBytes_;
};

// Only a regular file, a folder or a link answers FIOQSIZE (a FIFO or a device: ENOTTY), and
// a file open for writing is neither of the other two. The cheapest of the calls that tell
// (bench/trace_file_check_bench.cpp): cheaper than a statx that asks only for the type, and
// than fstat, whose asking for the times makes the next write stamp them finely.
bool isRegularFile(int fd) {
  loff_t bytesUsed = 0;
  return ::ioctl(fd, FIOQSIZE, &bytesUsed) == 0;
}

// The runtime's error for a write or close that failed, naming the file and the cause in
// plain words: 57 "C:\AddInLog.txt could not be appended to: No space left on device".
Error appendError(const String& windowsPath, int cause) {
  const auto error = deviceIoError();
  return Error(error.number(), error.source(),
               windowsPath + u" could not be appended to: " + fromUtf8(std::generic_category().message(cause)));
}

// All of `bytes` at the end of the file, in one write as a rule. The file is shared with
// other runs appending their own lines, so it is only ever appended to: a line that fails
// part way (`lineBegun`: an earlier part of it is written already) is ended with its CR LF
// where that still fits, so that the next line, this run's or another's, starts a line of
// its own; what was written stays. Gives errno of a failure (ENOSPC for a write that wrote
// nothing), 0 once all is written.
int appendWhole(int fd, std::string_view bytes, bool lineBegun) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int cause = n < 0 ? errno : ENOSPC;
      if ((lineBegun || done > 0) && ::write(fd, "\r\n", 2) != 2) {
        // The line stays unended; the write's own failure is the one to report.
      }
      return cause;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

constexpr std::size_t kKeptLineBytes = 64 << 10;
// A line is narrowed and appended this many units at a time: any line up to it in one write,
// a line of megabytes (a signature the trace quotes) without a narrowed copy of it whole.
constexpr std::size_t kUnitsAWrite = 1 << 20;

class AppendStream : public ITextStream {
 public:
  AppendStream(int fd, std::shared_ptr<const String> windowsPath, std::shared_ptr<SharedDriveC> shared)
      : fd_(fd), windowsPath_(std::move(windowsPath)), shared_(std::move(shared)) {}
  ~AppendStream() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void WriteLine(const String& line) override {
    if (fd_ < 0) throw badFileNameError();
    auto& bytes = shared_->lineBytes();
    StringView rest = line;
    int cause = 0;
    for (bool begun = false; !cause && (!begun || !rest.empty()); begun = true) {
      const auto part = rest.substr(0, kUnitsAWrite);
      rest.remove_prefix(part.size());
      bytes.clear();
      bytes.reserve(part.size() + 2);  // one byte a unit and the CR LF: never grown past
      appendWindows1252(part, bytes);
      if (rest.empty()) bytes += "\r\n";
      cause = appendWhole(fd_, bytes, begun);
    }
    // The buffer is the next line's too, but not one a long line left.
    if (bytes.capacity() > kKeptLineBytes) std::string().swap(bytes);
    if (cause) throw appendError(*windowsPath_, cause);
  }

  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw appendError(*windowsPath_, errno);
  }

 private:
  int fd_;
  std::shared_ptr<const String> windowsPath_;
  std::shared_ptr<SharedDriveC> shared_;
};

class DriveCFileSystem : public IFileSystemObject {
 public:
  explicit DriveCFileSystem(std::shared_ptr<SharedDriveC> shared) : shared_(std::move(shared)) {}

  std::unique_ptr<ITextStream> OpenTextFile(const String& path, std::int32_t ioMode, bool create,
                                            std::int32_t format) override {
    if (ioMode != kForAppending || format != kTristateFalse) throw invalidCallError();
    // Without waiting: a FIFO with no reader fails at once, one with a reader is refused below.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    const int fd = shared_->open(path, flags);
    if (fd < 0) throw openError(std::error_code(errno, std::generic_category()));
    auto stream = std::make_unique<AppendStream>(fd, shared_->openedLast(), shared_);
    if (!isRegularFile(fd)) throw permissionDeniedError();
    return stream;
  }

 private:
  std::shared_ptr<SharedDriveC> shared_;
};

}  // namespace

FileSystemObjectFactory driveCFileSystem(DriveC driveC) {
  auto shared = std::make_shared<SharedDriveC>(std::move(driveC));
  return [shared] { return std::make_unique<DriveCFileSystem>(shared); };
}

}  // namespace scrivlet::standin
