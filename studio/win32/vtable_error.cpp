// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/vtable_error.h"

#include <oaidl.h>

#include "platform/win32/bstr.h"
#include "platform/win32/com_error.h"
#include "platform/win32/com_ptr.h"

namespace scrivlet::studio {

Error errorFromVtable(IUnknown* object, REFIID iid, HRESULT failure) {
  win32::ComPtr<ISupportErrorInfo> support;
  if (object) object->QueryInterface(IID_ISupportErrorInfo, support.putVoid());
  win32::ComPtr<IErrorInfo> info;
  if (!support || support->InterfaceSupportsErrorInfo(iid) != S_OK ||
      GetErrorInfo(0, info.put()) != S_OK || !info) {
    return win32::errorFromResult(failure);
  }
  win32::Bstr source;
  win32::Bstr description;
  info->GetSource(source.put());
  info->GetDescription(description.put());
  return Error(win32::errorNumber(failure), win32::toString(source.get()),
               win32::toString(description.get()));
}

}  // namespace scrivlet::studio
