// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The trace file's FileSystemObject: "Scripting.FileSystemObject" created by its ProgID
// and called by name (OpenTextFile, then WriteLine and Close on its TextStream).
//   setFileSystemObjectFactory(scriptingFileSystem());
// A missing Scripting Runtime is cannotCreateObjectError(); the runtime's own failures
// come back as the errors it raised, with the runtime's text where it gave none.

#include "diagnostics/file_system.h"

namespace scrivlet::win32 {

FileSystemObjectFactory scriptingFileSystem();

}  // namespace scrivlet::win32
