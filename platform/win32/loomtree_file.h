// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The tag file's bytes as Loomtree reads and replaces them:
//   readLoomtreeFile(u"C:\\IDE\\Tags.xml")   // the whole file; kLoomtreeCannotRead if not
//   replaceLoomtreeFile(u"C:\\IDE\\Tags.xml", bytes)
// Replacing writes a new file beside the target, flushes it and moves it over the target
// (MoveFileEx, MOVEFILE_REPLACE_EXISTING): a failure or a kill midway leaves the old file
// whole, and a failed replace removes the new file again (kLoomtreeCannotWrite).

#include <string>

#include "core/text.h"

namespace scrivlet::win32 {

std::string readLoomtreeFile(const String& path);
void replaceLoomtreeFile(const String& path, const std::string& bytes);

}  // namespace scrivlet::win32
