// Windows only: what a name stands for, told by opening it for no access at all.
#include "platform/files/file_kind_windows.h"

#include <windows.h>

#include "platform/files/file_reading.h"
#include "platform/files/system_message_windows.h"

namespace scrivlet::files {
namespace {

bool missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

win32::FileHandle openedToLookAt(const std::filesystem::path& file) {
  return win32::FileHandle(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

FileKind fileKind(const std::filesystem::path& file) {
  const auto handle = openedToLookAt(file);
  if (handle.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (missing(error)) return FileKind::Missing;
    throw FileReadError(systemMessage(error));
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) return FileKind::Other;
  if (!GetFileInformationByHandle(handle.get(), &information)) {
    throw FileReadError(systemMessage(GetLastError()));
  }
  return information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? FileKind::Other
                                                                                         : FileKind::Regular;
}

}  // namespace scrivlet::files
