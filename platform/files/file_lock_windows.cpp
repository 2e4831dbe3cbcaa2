// Windows only: the lock of FileLock. A file that is open cannot be renamed over, so the
// lock is not on the file but on its full name: a named mutex for that name, which the
// system lets go when its holder ends. The file is opened only once the lock is had, so that
// a run waiting for it never keeps its holder from replacing the file.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/file_reading.h"
#include "platform/files/system_message_windows.h"
#include "platform/win32/window/unique_handle.h"

namespace scrivlet::files {

struct FileLock::Held {
  win32::KernelHandle mutex;
  bool owned = false;
  ~Held() {
    if (owned) ReleaseMutex(mutex.get());
  }
};

namespace {

// Opened for reading, a folder too, so that what is no file is told by the read instead.
win32::FileHandle openedToRead(const std::filesystem::path& file) {
  return win32::FileHandle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool regularFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
         !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// The full name, in one letter case, found without opening the file.
std::wstring fullName(const std::filesystem::path& file) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(file.c_str(), static_cast<DWORD>(name.size()), name.data(), nullptr);
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
      return name;
    }
    name.resize(length + 1);
  }
}

// A mutex's name may hold no backslash: the full name's FNV-1a hash stands for it.
std::wstring mutexName(const std::wstring& fullName) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : fullName) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\Scrivlet-file-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds bound) {
  const auto name = fullName(file);
  if (name.empty()) throw FileReadError(systemMessage(GetLastError()));
  auto held = std::make_unique<Held>();
  held->mutex.reset(CreateMutexW(nullptr, FALSE, mutexName(name).c_str()));
  if (!held->mutex) throw FileReadError(systemMessage(GetLastError()));
  const DWORD waited = WaitForSingleObject(held->mutex.get(), static_cast<DWORD>(bound.count()));
  if (waited == WAIT_TIMEOUT) throw FileLockTimeout("another run holds it");
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) throw FileReadError(systemMessage(GetLastError()));
  held->owned = true;
  const auto opened = openedToRead(file);
  if (!opened) throw FileReadError(systemMessage(GetLastError()));
  if (regularFile(opened.get())) held_ = std::move(held);
}

FileLock::~FileLock() = default;

}  // namespace scrivlet::files
