// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/loomtree_file.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "tags/loomtree_errors.h"

namespace scrivlet::win32 {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

String lastErrorText() { return systemText(HRESULT_FROM_WIN32(GetLastError())); }

// A new file beside the target, removed again unless it has been moved over the target.
class FileBeside {
 public:
  explicit FileBeside(const std::wstring& target) {
    static unsigned counter = 0;
    const auto cut = target.find_last_of(L"\\/");
    const auto folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
    const auto name = target.substr(cut == std::wstring::npos ? 0 : cut + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
              std::to_wstring(++counter) + L".tmp";
      file_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
      if (file_ != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
    }
    created_ = file_ != INVALID_HANDLE_VALUE;
    if (!created_) error_ = GetLastError();
  }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  ~FileBeside() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (created_ && !moved_) DeleteFileW(path_.c_str());
  }

  // Writes, flushes, closes and moves over `target`; the first failure's code, or 0.
  DWORD replace(const std::wstring& target, const std::string& bytes) {
    if (error_ != ERROR_SUCCESS) return error_;
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      if (!WriteFile(file_, bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
      done += written;
    }
    if (!FlushFileBuffers(file_)) return GetLastError();
    if (!CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE))) return GetLastError();
    if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return GetLastError();
    }
    moved_ = true;
    return ERROR_SUCCESS;
  }

 private:
  std::wstring path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  DWORD error_ = ERROR_SUCCESS;
  bool created_ = false;
  bool moved_ = false;
};

}  // namespace

std::string readLoomtreeFile(const String& path) {
  const auto fail = [&] { return loomtreeError(kLoomtreeCannotRead, u"Cannot read " + path + u": " + lastErrorText()); };
  FileHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) throw fail();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) throw fail();
  if (size.QuadPart > INT_MAX) throw loomtreeError(kLoomtreeCannotRead, path + u" is too large to read");
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      throw fail();
    }
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

void replaceLoomtreeFile(const String& path, const std::string& bytes) {
  const auto target = toWide(path);
  FileBeside file(target);
  if (const DWORD error = file.replace(target, bytes)) {
    throw loomtreeError(kLoomtreeCannotWrite,
                        u"Cannot write " + path + u": " + systemText(HRESULT_FROM_WIN32(error)));
  }
}

}  // namespace scrivlet::win32
