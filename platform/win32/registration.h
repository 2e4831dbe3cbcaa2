// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// Self-registration of Scrivlet.dll:
// - the type library "Scrivlet" 2.0 (RegisterTypeLib), which records _DSAddin and _Commands;
// - HKCR\CLSID\{DSAddin}: InprocServer32 = the DLL (ThreadingModel Apartment), ProgID
//   "Scrivlet.DSAddin", TypeLib, Version "2.0"; HKCR\Scrivlet.DSAddin\CLSID;
// - HKCR\CLSID\{Commands}: TypeLib and Version only, as clients cannot create it;
// - the IDE's add-in list: HKCU\Software\Microsoft\DevStudio\6.0\AddIns\Scrivlet.DSAddin,
//   default "1" (load it), Description, DisplayName "Scrivlet", Filename = the DLL.
// A registration that fails part way undoes what it wrote (values it replaced get their old
// data back, keys it created go) and throws. Unregistering removes each of these groups
// only where it names the file at dllPath (or names none): the add-in's entry by Filename,
// the classes and ProgID by DSAddin's InprocServer32, the type library by its registered
// path, so that a stale copy's unregistration leaves the registration of another in place.
// What is absent already is no failure. Both throw Error.
//   registerServer(L"C:\\Old\\Scrivlet.dll"); registerServer(L"C:\\New\\Scrivlet.dll");
//   unregisterServer(L"C:\\Old\\Scrivlet.dll");   // C:\New\Scrivlet.dll stays registered

#include <string>

namespace scrivlet::win32 {

void registerServer(const std::wstring& dllPath);
void unregisterServer(const std::wstring& dllPath);

}  // namespace scrivlet::win32
