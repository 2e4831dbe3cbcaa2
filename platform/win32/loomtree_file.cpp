// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/loomtree_file.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/files/file_replacement.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "tags/loomtree_errors.h"
#include "tags/xml_limits.h"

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

}  // namespace

std::string readLoomtreeFile(const String& path) {
  const auto fail = [&](const String& why) {
    return loomtreeError(kLoomtreeCannotRead, u"Cannot read " + path + u": " + why);
  };
  FileHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) throw fail(lastErrorText());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) throw fail(u"not a file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) throw fail(lastErrorText());
  // One byte more than the limit is enough to be refused for it.
  std::string bytes(static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, kXmlMostBytes + 1)), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      throw fail(lastErrorText());
    }
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

void replaceLoomtreeFile(const String& path, const std::string& bytes) {
  try {
    files::replaceFile(std::filesystem::path(toWide(path)), bytes);
  } catch (const files::FileWriteError& failure) {
    throw loomtreeError(kLoomtreeCannotWrite, u"Cannot write " + path + u": " + fromUtf8(failure.what()));
  }
}

}  // namespace scrivlet::win32
