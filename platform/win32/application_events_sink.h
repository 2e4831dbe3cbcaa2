// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The sink advised on the application's connection point for ApplicationEvents. The IDE
// may fire an event by its dispatch id through Invoke or through the event's own vtable
// slot (DualApplicationEvents); either way BeforeApplicationShutDown (3) and
// BeforeBuildStart (1) reach the handlers, and the IDE's ten other events are answered S_OK
// and do nothing (their documents and windows are neither kept nor released). A handler's
// Error comes back through Invoke as DISP_E_EXCEPTION with EXCEPINFO, through a slot as
// its HRESULT with IErrorInfo. After detach() no call reaches the handlers.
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

// The application events as the IDE's dual interface has them: after IDispatch's, one slot
// per dispatch id from 1 to 12, in order, each with the event's own arguments.
struct DualApplicationEvents : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE BeforeBuildStart() = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildFinish(long nNumErrors, long nNumWarnings) = 0;
  virtual HRESULT STDMETHODCALLTYPE BeforeApplicationShutDown() = 0;
  virtual HRESULT STDMETHODCALLTYPE DocumentOpen(IDispatch* theDocument) = 0;
  virtual HRESULT STDMETHODCALLTYPE BeforeDocumentClose(IDispatch* theDocument) = 0;
  virtual HRESULT STDMETHODCALLTYPE DocumentSave(IDispatch* theDocument) = 0;
  virtual HRESULT STDMETHODCALLTYPE NewDocument(IDispatch* theDocument) = 0;
  virtual HRESULT STDMETHODCALLTYPE WindowActivate(IDispatch* theWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE WindowDeactivate(IDispatch* theWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE WorkspaceOpen() = 0;
  virtual HRESULT STDMETHODCALLTYPE WorkspaceClose() = 0;
  virtual HRESULT STDMETHODCALLTYPE NewWorkspace() = 0;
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
  HRESULT STDMETHODCALLTYPE BuildFinish(long, long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE BeforeApplicationShutDown() override;
  HRESULT STDMETHODCALLTYPE DocumentOpen(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE BeforeDocumentClose(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DocumentSave(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NewDocument(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WindowActivate(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WindowDeactivate(IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WorkspaceOpen() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WorkspaceClose() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NewWorkspace() override { return S_OK; }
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
