// Windows only: GetFinalPathNameByHandleW where the system has it.
#include "platform/files/final_path_windows.h"

namespace scrivlet::files {
namespace {

using FinalPathName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

FinalPathName finalPathName() {
  static const auto call = reinterpret_cast<FinalPathName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
  return call;
}

}  // namespace

bool finalPathKnown() { return finalPathName() != nullptr; }

std::wstring finalPath(HANDLE handle) {
  const auto call = finalPathName();
  if (!call) return {};
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = call(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(length + 1);
  }
}

}  // namespace scrivlet::files
