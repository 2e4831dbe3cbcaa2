// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The COM class DSAddin, which the IDE creates: IDSAddIn (a vtable interface) and the dual
// _DSAddin over the add-in's DSAddin. Errors come back with IErrorInfo.

#include <windows.h>

namespace scrivlet::win32 {

// The class object's create function: a new DSAddin asked for `iid`.
HRESULT createDSAddin(REFIID iid, void** object);

}  // namespace scrivlet::win32
