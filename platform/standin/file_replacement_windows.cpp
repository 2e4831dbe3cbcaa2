// Windows only: the operating system's side of replaceFile for studio.exe.
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "core/text.h"
#include "platform/standin/file_replacement.h"
#include "platform/standin/file_replacement_system.h"

namespace scrivlet::standin::system {
namespace {

FileWriteError systemError(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  String message(text, text + length);
  LocalFree(text);
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.')) {
    message.pop_back();
  }
  if (message.empty()) message = u"error " + decimal(error);
  return FileWriteError(toUtf8(message), std::error_code(static_cast<int>(error), std::system_category()));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// Opened for no access, which waits for nothing (under Wine a FIFO too).
Handle openExisting(const std::filesystem::path& file) {
  return Handle(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// A folder, a pipe or a device is "not a file"; a read-only file is "Permission denied", as
// on Linux.
void refuseWhatCannotBeReplaced(const std::filesystem::path& target) {
  const Handle existing = openExisting(target);
  if (existing.get() == INVALID_HANDLE_VALUE) {
    if (isMissing(GetLastError())) return;
    throw systemError(GetLastError());
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(existing.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(existing.get(), &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    throw FileWriteError("not a file");
  }
  if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    throw FileWriteError("Permission denied", std::error_code(ERROR_ACCESS_DENIED, std::system_category()));
  }
}

}  // namespace

// A rename replaces what the name names, so a link is followed to its end first.
std::filesystem::path finalTarget(const std::filesystem::path& file) {
  const Handle opened = openExisting(file);
  if (opened.get() == INVALID_HANDLE_VALUE) {
    if (isMissing(GetLastError())) return file;
    throw systemError(GetLastError());
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(opened.get(), path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) throw systemError(GetLastError());
    if (length < path.size()) {
      path.resize(length);
      // "\\?\C:\x" names what "C:\x" does.
      if (path.rfind(L"\\\\?\\", 0) == 0 && path.size() >= 7 && path[5] == L':') path.erase(0, 4);
      return path;
    }
    path.resize(length);
  }
}

void writeReplacement(const std::filesystem::path& target, std::string_view bytes) {
  refuseWhatCannotBeReplaced(target);

  static unsigned long counter = 0;
  std::filesystem::path path;
  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    path = replacementName(target, currentProcessId(), ++counter);
    created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = created == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (created == INVALID_HANDLE_VALUE) throw systemError(error);

  Handle file(created);
  bool renamed = false;
  try {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      DWORD written = 0;
      if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) throw systemError(GetLastError());
      done += written;
    }
    if (!FlushFileBuffers(file.get())) throw systemError(GetLastError());
    if (!file.close()) throw systemError(GetLastError());
    if (!MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw systemError(GetLastError());
    }
    renamed = true;
  } catch (...) {
    file.close();
    if (!renamed) DeleteFileW(path.c_str());
    throw;
  }
}

bool renameFolderUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw systemError(error);
}

unsigned long currentProcessId() { return GetCurrentProcessId(); }

bool processRuns(unsigned long id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

}  // namespace scrivlet::standin::system
