// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The in-process server's module: its path, and the count of live objects and
// locks that DllCanUnloadNow answers from. Every COM object holds a ServerReference.

#include <windows.h>

#include <string>

namespace scrivlet::win32 {

void setServerModule(HINSTANCE module);
std::wstring serverModulePath();  // the DLL's full path

void lockServer(bool lock);
bool serverInUse();  // an object lives or a lock is held

class ServerReference {
 public:
  ServerReference();
  ServerReference(const ServerReference&) = delete;
  ServerReference& operator=(const ServerReference&) = delete;
  ~ServerReference();
};

}  // namespace scrivlet::win32
