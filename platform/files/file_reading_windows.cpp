// Windows only: the operating system's side of readRegularFile.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/files/file_kind_windows.h"
#include "platform/files/file_reading.h"
#include "platform/files/system_message_windows.h"
#include "platform/win32/window/unique_handle.h"

namespace scrivlet::files {

using win32::FileHandle;

std::string readRegularFile(const std::filesystem::path& file, std::size_t most) {
  if (fileKind(file) == FileKind::Other) throw FileReadError("not a file");
  const FileHandle opened(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (opened.get() == INVALID_HANDLE_VALUE) throw FileReadError(systemMessage(GetLastError()));
  if (GetFileType(opened.get()) != FILE_TYPE_DISK) throw FileReadError("not a file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(opened.get(), &size)) throw FileReadError(systemMessage(GetLastError()));
  std::string bytes(static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(most) + 1)),
                    '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(opened.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      throw FileReadError(systemMessage(GetLastError()));
    }
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace scrivlet::files
