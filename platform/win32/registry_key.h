// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// What self-registration does to the registry: string values, written into keys that are
// created as needed, and whole keys removed with everything below them.
//   setRegistryString(HKEY_CLASSES_ROOT, L"Scrivlet.DSAddin\\CLSID", nullptr, L"{...}");
//   deleteRegistryTree(HKEY_CLASSES_ROOT, L"Scrivlet.DSAddin");  // absent already: fine
// Failures throw Error with the system's code and text.

#include <windows.h>

#include <string>

namespace scrivlet::win32 {

void setRegistryString(HKEY root, const std::wstring& key, const wchar_t* name,
                       const std::wstring& value);
void deleteRegistryTree(HKEY root, const std::wstring& key);

}  // namespace scrivlet::win32
