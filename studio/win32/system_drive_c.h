// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// studio.exe's drive C is the system's own: the add-in writes C:\AddInLog.txt and the
// tag file through the real file system, not through a folder the host maps. So --drive-c
// (or $SCRIVLET_DRIVE_C) may only name the root of drive C, by any name that reaches the
// same folder; under Wine also the prefix's drive_c by its Unix path. Without either,
// drive C is C:\ itself.
//   checkSystemDriveC("C:\\");                       // fine
//   checkSystemDriveC("/home/u/.wine/drive_c");      // fine under Wine with that prefix
//   checkSystemDriveC("D:\\x")                       // throws HostError

#include <filesystem>

namespace scrivlet::studio {

inline constexpr char kSystemDriveCRoot[] = "C:\\";

void checkSystemDriveC(const std::filesystem::path& root);

}  // namespace scrivlet::studio
