// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/entry_barrier.h"

#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {

HRESULT reportCurrentError(REFIID iid, std::optional<Error>* raised) noexcept {
  try {
    const Error error = caughtError();
    if (raised) *raised = error;
    return reportError(error, iid);
  } catch (...) {
    if (raised) raised->reset();
    return E_OUTOFMEMORY;
  }
}

HRESULT excepInfoOfCurrentError(EXCEPINFO* exception) noexcept {
  try {
    const Error error = caughtError();
    if (exception) fillExcepInfo(*exception, error);
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace scrivlet::win32
