#pragma once
// Stand-in only: the Scripting Runtime's FileSystemObject on drive C. Appends in
// Windows-1252 with CR LF after each line; every line is on disk when WriteLine returns.

#include "diagnostics/file_system.h"
#include "platform/standin/drive_c.h"

namespace scrivlet::standin {

FileSystemObjectFactory driveCFileSystem(DriveC driveC);

}  // namespace scrivlet::standin
