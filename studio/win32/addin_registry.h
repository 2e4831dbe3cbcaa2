// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// Where Developer Studio finds an add-in: the key
// HKEY_CURRENT_USER\Software\Microsoft\DevStudio\6.0\AddIns\<ProgID>, whose default value
// "1" says to load it, then the class the ProgID names in HKEY_CLASSES_ROOT.
//   addInClass(L"Scrivlet.DSAddin") == {82304381-4B72-4F0C-8CE5-62C5F68620E9}
// Throws HostError when the add-in is not installed, not to be loaded, or names no class.

#include <windows.h>

#include <string>

namespace scrivlet::studio {

CLSID addInClass(const std::wstring& progId);

}  // namespace scrivlet::studio
