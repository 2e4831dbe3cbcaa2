// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The DLL's own type library (resource TYPELIB 1), loaded from the DLL's path; the
// objects dispatch through it.

#include <windows.h>

#include <ole2.h>

#include "platform/win32/com/com_ptr.h"

namespace scrivlet::win32 {

HRESULT loadServerTypeLibrary(ITypeLib** library);
HRESULT loadServerTypeInfo(REFIID iid, ITypeInfo** info);

}  // namespace scrivlet::win32
