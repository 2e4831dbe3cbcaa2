#include "platform/standin/drive_c_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "core/error.h"
#include "platform/standin/file_errors.h"
#include "platform/standin/windows_1252.h"

namespace scrivlet::standin {
namespace {

class AppendStream : public ITextStream {
 public:
  explicit AppendStream(int fd) : fd_(fd) {}
  ~AppendStream() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // A line that cannot be written whole is cut off again, so every line in the file stays
  // followed by its CR LF: the file ends where the line began (its first part went to the
  // end of the file, and the offset is then just behind it).
  void WriteLine(const String& line) override {
    if (fd_ < 0) throw badFileNameError();
    const auto bytes = toWindows1252(line) + "\r\n";
    std::size_t done = 0;
    off_t lineStart = -1;
    while (done < bytes.size()) {
      const auto n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (done > 0 && lineStart >= 0 && ::ftruncate(fd_, lineStart) != 0) {
          // The part stays; the write's own failure is the one to report.
        }
        throw deviceIoError();
      }
      if (done == 0) lineStart = ::lseek(fd_, 0, SEEK_CUR) - n;
      done += static_cast<std::size_t>(n);
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw deviceIoError();
  }

 private:
  int fd_;
};

class DriveCFileSystem : public IFileSystemObject {
 public:
  explicit DriveCFileSystem(DriveC driveC) : driveC_(std::move(driveC)) {}

  std::unique_ptr<ITextStream> OpenTextFile(const String& path, std::int32_t ioMode, bool create,
                                            std::int32_t format) override {
    if (ioMode != kForAppending || format != kTristateFalse) throw invalidCallError();
    const auto host = driveC_.hostPath(path);
    // Without waiting: a FIFO with no reader fails at once, one with a reader is refused below.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    const int fd = ::open(host.c_str(), flags, 0644);
    if (fd < 0) throw openError(std::error_code(errno, std::generic_category()));
    auto stream = std::make_unique<AppendStream>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) throw permissionDeniedError();
    return stream;
  }

 private:
  DriveC driveC_;
};

}  // namespace

FileSystemObjectFactory driveCFileSystem(DriveC driveC) {
  return [driveC] { return std::make_unique<DriveCFileSystem>(driveC); };
}

}  // namespace scrivlet::standin
