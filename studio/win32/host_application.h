// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The IDE's application object as an add-in receives it in OnConnection: an IDispatch
// whose members are reached by name over the stand-in application, and a connection
// point container with the point for ApplicationEvents. The object given to
// SetAddInInfo is kept here: the IDE calls the add-in's commands on it.
//   auto app = HostApplication::make(standinApp);
//   addin->OnConnection(app.get(), -1, 1, &result);   // the add-in calls SetAddInInfo(...)
//   DispatchCaller(ComPtr<IDispatch>(app->addInInfo())).call(L"Scrivlet");

#include <ocidl.h>

#include <memory>

#include "platform/standin_ide/standin_application.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/table_dispatch.h"
#include "studio/win32/host_connection_point.h"

namespace scrivlet::studio {

class HostApplication final
    : public win32::ComObject<HostApplication, win32::TableDispatch<>, IConnectionPointContainer> {
 public:
  static constexpr win32::InterfaceEntry<HostApplication> kInterfaces[] = {
      answer<IDispatch>(IID_IUnknown),
      answer<IDispatch>(IID_IDispatch),
      answer<IConnectionPointContainer>(IID_IConnectionPointContainer),
  };

  explicit HostApplication(std::shared_ptr<standin::StandinApplication> app);

  const std::shared_ptr<standin::StandinApplication>& app() const { return app_; }
  // The object given to SetAddInInfo; null before, and after removeAddIn.
  IDispatch* addInInfo() const { return addInInfo_.get(); }
  void removeAddIn() { addInInfo_.reset(); }

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 private:
  win32::DispatchMembers members() const override;
  void invoke(win32::DispatchCall& call) override;

  std::shared_ptr<standin::StandinApplication> app_;
  win32::ComPtr<IDispatch> debugger_;
  win32::ComPtr<IDispatch> addInInfo_;
  ApplicationEventConnections events_;
};

}  // namespace scrivlet::studio
