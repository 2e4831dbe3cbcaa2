#pragma once
// Windows only: a system error in the words the POSIX side gives the same cause
// ("No such file or directory", "Permission denied"), others as Windows words them.

#include <windows.h>

#include <string>

namespace scrivlet::files {

std::string systemMessage(DWORD error);

}  // namespace scrivlet::files
