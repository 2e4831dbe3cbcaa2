// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The tag file's bytes as Loomtree reads and replaces them:
//   readLoomtreeFile(u"C:\\IDE\\Tags.xml")   // the file, kLoomtreeCannotRead if none
//   replaceLoomtreeFile(u"C:\\IDE\\Tags.xml", bytes)
// Reading takes a file on disk only (a pipe or a device is "not a file") and no more than
// one byte beyond platform/loomtree/xml_limits.h's limit. Replacing is replaceFile's
// (platform/files/file_replacement.h): through a link to its target, never over a
// read-only file ("Permission denied"), the old file whole after any failure or kill
// (kLoomtreeCannotWrite).

#include <string>

#include "core/text.h"

namespace scrivlet::win32 {

std::string readLoomtreeFile(const String& path);
void replaceLoomtreeFile(const String& path, const std::string& bytes);

}  // namespace scrivlet::win32
