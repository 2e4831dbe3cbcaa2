// Windows only: the operating system's side of replaceFile for studio.exe.
#include <windows.h>

#include <algorithm>
#include <string>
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
  return FileWriteError(toUtf8(message));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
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

}  // namespace

// Windows resolves links itself when the file is opened; a rename replaces what the name names.
std::filesystem::path finalTarget(const std::filesystem::path& file) { return file; }

void writeReplacement(const std::filesystem::path& target, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) {
    throw systemError(GetLastError());
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) throw FileWriteError("not a file");
    if (attributes & FILE_ATTRIBUTE_READONLY) throw systemError(ERROR_ACCESS_DENIED);
  }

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
