// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/type_info_dispatch.h"

#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {

HRESULT TypeInfoDispatcher::typeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT TypeInfoDispatcher::typeInfo(UINT index, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  *info = ComPtr<ITypeInfo>(typeInfo_).detach();
  return S_OK;
}

HRESULT TypeInfoDispatcher::idsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  return DispGetIDsOfNames(typeInfo_.get(), names, count, ids);
}

HRESULT TypeInfoDispatcher::invokeMember(void* self, DISPID member, WORD flags,
                                         DISPPARAMS* parameters, VARIANT* result,
                                         EXCEPINFO* exception, UINT* badArgument) {
  raised_.reset();
  HRESULT outcome =
      DispInvoke(self, typeInfo_.get(), member, flags, parameters, result, exception, badArgument);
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

}  // namespace scrivlet::win32
