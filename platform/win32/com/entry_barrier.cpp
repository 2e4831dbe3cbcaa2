// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/entry_barrier.h"

#include <exception>
#include <new>

#include "core/module_identity.h"
#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {

Error currentError() {
  try {
    throw;
  } catch (const Error& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return errorFromResult(E_OUTOFMEMORY);
  } catch (const std::exception& failure) {
    const String description = fromUtf8(failure.what());
    if (description.empty()) return errorFromResult(E_FAIL);
    return Error(E_FAIL, moduleIdentity().baseName, description);
  } catch (...) {
    return errorFromResult(E_UNEXPECTED);
  }
}

HRESULT reportCurrentError(REFIID iid, std::optional<Error>* raised) noexcept {
  try {
    const Error error = currentError();
    if (raised) *raised = error;
    return reportError(error, iid);
  } catch (...) {
    if (raised) raised->reset();
    return E_OUTOFMEMORY;
  }
}

HRESULT excepInfoOfCurrentError(EXCEPINFO* exception) noexcept {
  try {
    const Error error = currentError();
    if (exception) fillExcepInfo(*exception, error);
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace scrivlet::win32
