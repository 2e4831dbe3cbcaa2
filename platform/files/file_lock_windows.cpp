// Windows only: the lock of FileLock, one byte locked far beyond any file's end, so that
// reading the file through another handle is never refused by it.
#include <windows.h>

#include <thread>

#include "platform/files/file_lock.h"
#include "platform/files/file_reading.h"
#include "platform/files/system_message_windows.h"

namespace scrivlet::files {

struct FileLock::Held {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~Held() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

namespace {

constexpr DWORD kLockedByteHigh = 0x7FFFFFFF;

HANDLE opened(const std::filesystem::path& file) {
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileReadError readError(DWORD error) { return FileReadError(systemMessage(error)); }

bool identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& information) {
  return GetFileInformationByHandle(handle, &information) != 0;
}

// Whether the name still stands for the file that `handle` holds.
bool stillNamed(const std::filesystem::path& file, HANDLE handle) {
  FileLock::Held now{opened(file)};
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return now.handle != INVALID_HANDLE_VALUE && identity(handle, a) && identity(now.handle, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    auto held = std::make_unique<Held>();
    held->handle = opened(file);
    if (held->handle == INVALID_HANDLE_VALUE) throw readError(GetLastError());
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(held->handle) != FILE_TYPE_DISK || !identity(held->handle, information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
      return;
    }
    OVERLAPPED at{};
    at.OffsetHigh = kLockedByteHigh;
    if (LockFileEx(held->handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      // Replaced while this run waited: the lock of the file that went is no lock at all.
      if (stillNamed(file, held->handle)) {
        held_ = std::move(held);
        return;
      }
      continue;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) throw readError(error);
    if (std::chrono::steady_clock::now() >= deadline) throw FileLockTimeout("another run holds it");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FileLock::~FileLock() = default;

}  // namespace scrivlet::files
