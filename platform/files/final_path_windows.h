#pragma once
// Windows only: the name of what a handle has open, links followed (a DOS volume name,
// C:\dir\file). The system call for it came with Windows Vista and is looked up at run time,
// not imported, so that the binaries still load on Windows XP, which has no links to files:
// there `finalPathKnown()` is false and a name given is its own final name.

#include <windows.h>

#include <string>

namespace scrivlet::files {

bool finalPathKnown();
// Empty where the system cannot tell (or has no such call).
std::wstring finalPath(HANDLE handle);

}  // namespace scrivlet::files
