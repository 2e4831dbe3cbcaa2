// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// Self-registration of Scrivlet.dll:
// - the type library "Scrivlet" 2.0 (RegisterTypeLib), which records _DSAddin and _Commands;
// - HKCR\CLSID\{DSAddin}: InprocServer32 = the DLL (ThreadingModel Apartment), ProgID
//   "Scrivlet.DSAddin", TypeLib, Version "2.0"; HKCR\Scrivlet.DSAddin\CLSID;
// - HKCR\CLSID\{Commands}: TypeLib and Version only, as clients cannot create it;
// - the IDE's add-in list: HKCU\Software\Microsoft\DevStudio\6.0\AddIns\Scrivlet.DSAddin,
//   default "1" (load it), Description, DisplayName "Scrivlet", Filename = the DLL.
// Unregistering removes all of it; what is absent already is no failure.
// Both throw Error.

#include <string>

namespace scrivlet::win32 {

void registerServer(const std::wstring& dllPath);
void unregisterServer();

}  // namespace scrivlet::win32
