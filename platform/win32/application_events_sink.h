// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The sink advised on the application's connection point for ApplicationEvents. The IDE
// may fire an event by its dispatch id through Invoke or through the event's own vtable
// slot (DualApplicationEvents); either way BeforeApplicationShutDown (3) and
// BeforeBuildStart (1) reach the handlers, and the IDE's other events are answered S_OK
// and do nothing. A handler's Error comes back through Invoke as DISP_E_EXCEPTION with
// EXCEPINFO, through a slot as its HRESULT with IErrorInfo. After detach() no call
// reaches the handlers.
//   auto sink = ApplicationEventsSink::make(&commands);
//   point->Advise(static_cast<IDispatch*>(sink.get()), &cookie);

#include <windows.h>

#include <ole2.h>

#include "addin/ide.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/table_dispatch.h"
#include "platform/win32/server_identity.h"
#include "platform/win32/server_module.h"

namespace scrivlet::win32 {

// The application events as a vtable interface: after IDispatch's, one slot per dispatch id
// in order, none with arguments (2 is an event the add-in does not handle).
struct DualApplicationEvents : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE BeforeBuildStart() = 0;           // dispatch id 1
  virtual HRESULT STDMETHODCALLTYPE Event2() = 0;                     // dispatch id 2
  virtual HRESULT STDMETHODCALLTYPE BeforeApplicationShutDown() = 0;  // dispatch id 3
};

class ApplicationEventsSink final
    : public ComObject<ApplicationEventsSink, TableDispatch<DualApplicationEvents>, ISupportErrorInfo> {
 public:
  static constexpr InterfaceEntry<ApplicationEventsSink> kInterfaces[] = {
      answer<DualApplicationEvents>(IID_IUnknown),
      answer<DualApplicationEvents>(IID_IDispatch),
      answer<DualApplicationEvents>(DIID_ApplicationEvents),
      answer<ISupportErrorInfo>(IID_ISupportErrorInfo),
  };

  explicit ApplicationEventsSink(IApplicationEvents* events) : events_(events) {}
  void detach() { events_ = nullptr; }

  HRESULT STDMETHODCALLTYPE BeforeBuildStart() override;
  HRESULT STDMETHODCALLTYPE Event2() override;
  HRESULT STDMETHODCALLTYPE BeforeApplicationShutDown() override;
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

 private:
  DispatchMembers members() const override;
  void invoke(DispatchCall& call) override { deliver(call.id()); }
  HRESULT unlistedMember(DISPID) override { return S_OK; }
  HRESULT fireThroughSlot(DISPID event);
  void deliver(DISPID event);

  ServerReference server_;
  IApplicationEvents* events_;
};

}  // namespace scrivlet::win32
