// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The Error behind a failing HRESULT of a vtable call: number, source and description
// from the thread's IErrorInfo when the object says it supports error information for
// that interface (ISupportErrorInfo); otherwise the system's text for the HRESULT.
//   errorFromVtable(addin, IID_IDSAddIn, 0x800A0006)   // Error(6, "Scrivlet", "Overflow")

#include <unknwn.h>

#include "core/error.h"

namespace scrivlet::studio {

Error errorFromVtable(IUnknown* object, REFIID iid, HRESULT failure);

}  // namespace scrivlet::studio
