// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// Error across COM, both ways, as Scrivlet.dll and its hosts agree:
// - through a vtable: HRESULT = number when negative (an HRESULT already), else
//   MAKE_HRESULT(1, FACILITY_CONTROL, number), with IErrorInfo carrying source and
//   description;
// - through IDispatch: DISP_E_EXCEPTION with EXCEPINFO; 0 < number <= 65535 goes to wCode
//   (scode 0), any other number to scode (wCode 0).
// Coming back, a FACILITY_CONTROL failure stands for its low 16 bits, as automation
// clients read it:
//   vtableResult(Error(6, u"Scrivlet", u"Overflow")) == 0x800A0006
//   errorNumber(0x800A0046) == 70;  errorNumber(E_FAIL) == E_FAIL

#include <windows.h>

#include <ole2.h>

#include "core/error.h"

namespace scrivlet::win32 {

HRESULT vtableResult(const Error& error) noexcept;
std::int32_t errorNumber(HRESULT failure);

// Records the error as this thread's error information for `iid` and returns vtableResult.
HRESULT reportError(const Error& error, REFIID iid) noexcept;

void fillExcepInfo(EXCEPINFO& info, const Error& error) noexcept;
// Rebuilds the error the callee raised and frees what EXCEPINFO held.
Error errorFromExcepInfo(EXCEPINFO& info);
// The Error behind a failing vtable call: source and description from the thread's
// IErrorInfo when the object says it supports error information for that interface
// (ISupportErrorInfo), else errorFromResult.
//   errorFromVtable(addin, IID_IDSAddIn, 0x800A0006)   // Error(6, "Scrivlet", "Overflow")
Error errorFromVtable(IUnknown* object, REFIID iid, HRESULT failure);

// A failure without error information: the system's text for it, under our own source.
Error errorFromResult(HRESULT failure);
// The system's text for a failure, without its line break; "Automation error" when it has none.
String systemText(HRESULT failure);
inline void throwIfFailed(HRESULT result) {
  if (FAILED(result)) throw errorFromResult(result);
}

}  // namespace scrivlet::win32
