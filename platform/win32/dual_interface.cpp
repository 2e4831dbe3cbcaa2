// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/dual_interface.h"

namespace scrivlet::win32 {

// Answers IDispatch from the type information and carries a method's error through Invoke. The
// path is barrier to raise, which keeps the Error in raised_, and then back to Invoke, which turns
// it into an EXCEPINFO.
HRESULT DualInterface::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT DualInterface::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  *info = ComPtr<ITypeInfo>(typeInfo_).detach();
  return S_OK;
}

HRESULT DualInterface::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  return DispGetIDsOfNames(typeInfo_.get(), names, count, ids);
}

HRESULT DualInterface::Invoke(void* self, DISPID member, WORD flags, DISPPARAMS* parameters,
                              VARIANT* result, EXCEPINFO* exception, UINT* badArgument) {
  // A method called directly through the vtable also leaves its error in raised_; without this
  // reset it could be taken for this call's.
  raised_.reset();
  HRESULT outcome =
      DispInvoke(self, typeInfo_.get(), member, flags, parameters, result, exception, badArgument);
  // When DispInvoke itself fails, as on a wrong argument count, raised_ is empty and its HRESULT
  // passes unchanged.
  if (FAILED(outcome) && raised_) {
    if (exception) {
      SysFreeString(exception->bstrSource);
      SysFreeString(exception->bstrDescription);
      SysFreeString(exception->bstrHelpFile);
      fillExcepInfo(*exception, *raised_);
    }
    outcome = DISP_E_EXCEPTION;
  }
  raised_.reset();
  return outcome;
}

HRESULT DualInterface::raise(const Error& error, REFIID iid) noexcept {
  try {
    raised_ = error;
  } catch (...) {
    // Copying the Error can throw, and this function is noexcept; the HRESULT is still reported
    // without the copy.
    raised_.reset();
  }
  return reportError(error, iid);
}

}  // namespace scrivlet::win32
