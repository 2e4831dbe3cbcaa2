// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// The entry barrier of every COM method: nothing thrown crosses into the caller. What was
// thrown becomes an Error as caughtError() (core/error.h) makes it (std::bad_alloc: 7 "Out of
// memory"; another exception: 5 "Invalid procedure call or argument"), and reaches the
// caller as COM carries errors (com_error.h):
//   return vtableBarrier(IID__Commands, [&] { commands_->Scrivlet(); });
//       // S_OK, or vtableResult(error) with the thread's IErrorInfo for IID__Commands
//   return dispatchBarrier(exception, [&] { member(call); });
//       // S_OK, or DISP_E_EXCEPTION with *exception filled (when given)

#include <windows.h>

#include <ole2.h>

#include <optional>

#include "core/error.h"

namespace scrivlet::win32 {

// The failure the barriers return for the exception in flight; call them inside a catch
// block. `raised`, when given, keeps the Error (null when describing it ran out of memory).
HRESULT reportCurrentError(REFIID iid, std::optional<Error>* raised = nullptr) noexcept;
HRESULT excepInfoOfCurrentError(EXCEPINFO* exception) noexcept;

// Runs `body`; S_OK, or what `fail` returns for whatever it threw.
template <class Body, class Fail>
HRESULT guard(Body&& body, Fail&& fail) noexcept {
  try {
    body();
    return S_OK;
  } catch (...) {
    return fail();
  }
}

template <class Body>
HRESULT vtableBarrier(REFIID iid, Body&& body, std::optional<Error>* raised = nullptr) noexcept {
  return guard(body, [&] { return reportCurrentError(iid, raised); });
}

template <class Body>
HRESULT dispatchBarrier(EXCEPINFO* exception, Body&& body) noexcept {
  return guard(body, [&] { return excepInfoOfCurrentError(exception); });
}

}  // namespace scrivlet::win32
