// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/loomtree_file.h"

#include <filesystem>

#include "platform/files/file_reading.h"
#include "platform/files/file_replacement.h"
#include "platform/win32/com/bstr.h"
#include "tags/loomtree_errors.h"
#include "platform/loomtree/xml_limits.h"

namespace scrivlet::win32 {

std::string readLoomtreeFile(const String& path) {
  try {
    return files::readRegularFile(std::filesystem::path(toWide(path)), kXmlMostBytes);
  } catch (const files::FileReadError& failure) {
    throw loomtreeError(kLoomtreeCannotRead, u"Cannot read " + path + u": " + fromUtf8(failure.what()));
  }
}

void replaceLoomtreeFile(const String& path, const std::string& bytes) {
  try {
    files::replaceFile(std::filesystem::path(toWide(path)), bytes);
  } catch (const files::FileWriteError& failure) {
    throw loomtreeError(kLoomtreeCannotWrite, u"Cannot write " + path + u": " + fromUtf8(failure.what()));
  }
}

}  // namespace scrivlet::win32
