// POSIX only: the operating system's side of readRegularFile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/files/descriptor_posix.h"
#include "platform/files/file_reading.h"

namespace scrivlet::files {
namespace {

FileReadError readError(int error) { return FileReadError(std::generic_category().message(error)); }

}  // namespace

std::string readRegularFile(const std::filesystem::path& file, std::size_t most) {
  const Descriptor opened(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (opened.get() < 0) throw readError(errno);
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) throw readError(errno);
  if (!S_ISREG(status.st_mode)) throw FileReadError("not a file");
  // Read straight into a buffer of the file's size and one byte more, where the end shows;
  // a file that grows meanwhile grows it, to most + 1 at the most.
  const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  std::string bytes(std::min(size, most) + 1, '\0');
  std::size_t done = 0;
  while (done <= most) {
    if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, most + 1));
    const auto n = ::read(opened.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw readError(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace scrivlet::files
