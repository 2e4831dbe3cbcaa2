// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDispatch sink advised on the application's connection point for ApplicationEvents:
// dispatch id 3 is BeforeApplicationShutDown, 1 BeforeBuildStart; the other events of
// the IDE are answered S_OK and do nothing. A handler's Error comes back to the IDE as
// DISP_E_EXCEPTION with EXCEPINFO. After detach() no call reaches the handlers.

#include <windows.h>

#include <ole2.h>

#include "addin/ide.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/server_module.h"

namespace scrivlet::win32 {

class ApplicationEventsSink final : public IDispatch {
 public:
  static ComPtr<ApplicationEventsSink> create(IApplicationEvents* events);
  void detach() { events_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override;

 private:
  explicit ApplicationEventsSink(IApplicationEvents* events) : events_(events) {}
  ~ApplicationEventsSink() = default;

  LONG ref_ = 1;
  ServerReference server_;
  IApplicationEvents* events_;
};

}  // namespace scrivlet::win32
