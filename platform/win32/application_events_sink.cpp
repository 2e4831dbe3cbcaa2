// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/application_events_sink.h"

#include <new>

#include "core/error.h"
#include "platform/win32/com_error.h"
#include "resources/scrivlet.h"

namespace scrivlet::win32 {
namespace {

constexpr DISPID kBeforeBuildStart = 1;
constexpr DISPID kBeforeApplicationShutDown = 3;

}  // namespace

ComPtr<ApplicationEventsSink> ApplicationEventsSink::create(IApplicationEvents* events) {
  return ComPtr<ApplicationEventsSink>::adopt(new ApplicationEventsSink(events));
}

HRESULT ApplicationEventsSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
      IsEqualIID(iid, DIID_ApplicationEvents)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ApplicationEventsSink::AddRef() { return InterlockedIncrement(&ref_); }

ULONG ApplicationEventsSink::Release() {
  const ULONG left = InterlockedDecrement(&ref_);
  if (left == 0) delete this;
  return left;
}

HRESULT ApplicationEventsSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ApplicationEventsSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT ApplicationEventsSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return DISP_E_UNKNOWNNAME;
}

HRESULT ApplicationEventsSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                      EXCEPINFO* exception, UINT*) {
  if (result) VariantInit(result);
  if (!events_) return S_OK;
  try {
    if (member == kBeforeApplicationShutDown) events_->BeforeApplicationShutDown();
    if (member == kBeforeBuildStart) events_->BeforeBuildStart();
    return S_OK;
  } catch (const Error& error) {
    if (exception) fillExcepInfo(*exception, error);
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace scrivlet::win32
