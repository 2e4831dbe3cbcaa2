// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/server_module.h"

namespace scrivlet::win32 {
namespace {

HINSTANCE module = nullptr;
LONG objects = 0;
LONG locks = 0;

}  // namespace

void setServerModule(HINSTANCE handle) { module = handle; }

std::wstring serverModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void lockServer(bool lock) {
  if (lock) {
    InterlockedIncrement(&locks);
  } else {
    InterlockedDecrement(&locks);
  }
}

bool serverInUse() { return objects != 0 || locks != 0; }

ServerReference::ServerReference() { InterlockedIncrement(&objects); }
ServerReference::~ServerReference() { InterlockedDecrement(&objects); }

}  // namespace scrivlet::win32
