// Windows only: the operating system's side of readRegularFile, a block at a time.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/files/file_kind_windows.h"
#include "platform/files/file_reading.h"
#include "platform/files/system_message_windows.h"
#include "platform/win32/window/unique_handle.h"

namespace scrivlet::files {

using win32::FileHandle;

std::size_t readRegularFile(const std::filesystem::path& file, std::size_t most, ByteReceiver& receiver) {
  if (fileKind(file) == FileKind::Other) throw FileReadError("not a file");
  const FileHandle opened(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (opened.get() == INVALID_HANDLE_VALUE) throw FileReadError(systemMessage(GetLastError()));
  if (GetFileType(opened.get()) != FILE_TYPE_DISK) throw FileReadError("not a file");
  LARGE_INTEGER sizeAsTold{};
  if (!GetFileSizeEx(opened.get(), &sizeAsTold)) throw FileReadError(systemMessage(GetLastError()));
  const auto size = static_cast<std::size_t>(std::min<LONGLONG>(sizeAsTold.QuadPart, static_cast<LONGLONG>(most) + 1));
  receiver.expect(size);
  // One block, reused: a file that grows meanwhile is read to most + 1 bytes at the most.
  std::string block(std::min(readBlockBytes(size), most + 1), '\0');
  std::size_t done = 0;
  while (done <= most) {
    DWORD read = 0;
    const auto wanted = static_cast<DWORD>(std::min(block.size(), most + 1 - done));
    if (!ReadFile(opened.get(), block.data(), wanted, &read, nullptr)) {
      throw FileReadError(systemMessage(GetLastError()));
    }
    if (read == 0) break;
    receiver.receive(std::string_view(block.data(), read));
    done += read;
  }
  return done;
}

}  // namespace scrivlet::files
