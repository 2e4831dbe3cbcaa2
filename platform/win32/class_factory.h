// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The one generic class object: it makes objects with the create function of its class.
// LockServer counts towards DllCanUnloadNow, as does the class object itself while it lives.

#include <windows.h>

#include <ole2.h>

namespace scrivlet::win32 {

using CreateFunction = HRESULT (*)(REFIID iid, void** object);

HRESULT createClassFactory(CreateFunction create, REFIID iid, void** object);

}  // namespace scrivlet::win32
