// POSIX only: the operating system's side of readRegularFile, a block at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/descriptor_posix.h"
#include "platform/files/file_reading.h"

namespace scrivlet::files {
namespace {

FileReadError readError(int error) { return FileReadError(std::generic_category().message(error)); }

}  // namespace

std::size_t readRegularFile(const std::filesystem::path& file, std::size_t most, ByteReceiver& receiver) {
  const Descriptor opened(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (opened.get() < 0) throw readError(errno);
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) throw readError(errno);
  if (!S_ISREG(status.st_mode)) throw FileReadError("not a file");
  const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  receiver.expect(size);
  // One block, reused: a file that grows meanwhile is read to most + 1 bytes at the most.
  std::string block(std::min(readBlockBytes(size), most + 1), '\0');
  std::size_t done = 0;
  while (done <= most) {
    const auto n = ::read(opened.get(), block.data(), std::min(block.size(), most + 1 - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw readError(errno);
    if (n == 0) break;
    receiver.receive(std::string_view(block.data(), static_cast<std::size_t>(n)));
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace scrivlet::files
