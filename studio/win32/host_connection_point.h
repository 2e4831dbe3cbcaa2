// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The application's connection point for ApplicationEvents. A sink advised here (asked
// for the events' interface, which is an IDispatch) is subscribed to the stand-in
// application's events until it is unadvised or the application object goes. The
// subscriptions belong to the application object; each point it hands out holds the
// application and reaches them there.
//   point->Advise(sink, &cookie);   // app.fireBeforeApplicationShutDown() reaches sink
//   point->Unadvise(cookie);

#include <ocidl.h>

#include <memory>
#include <vector>

#include "platform/standin_ide/standin_application.h"
#include "platform/win32/com/com_object.h"
#include "studio/win32/dispatch_events.h"

namespace scrivlet::studio {

// The sinks advised so far, each by its cookie; those still advised at the end are
// unadvised from the stand-in application.
class ApplicationEventConnections {
 public:
  explicit ApplicationEventConnections(std::shared_ptr<standin::StandinApplication> app)
      : app_(std::move(app)) {}
  ApplicationEventConnections(const ApplicationEventConnections&) = delete;
  ApplicationEventConnections& operator=(const ApplicationEventConnections&) = delete;
  ~ApplicationEventConnections();

  DWORD advise(win32::ComPtr<IDispatch> sink);  // the new cookie, never 0
  bool unadvise(DWORD cookie);                  // false: no such connection

 private:
  struct Connection {
    DWORD cookie;
    std::unique_ptr<DispatchEvents> events;
  };

  std::shared_ptr<standin::StandinApplication> app_;
  std::vector<Connection> connections_;
  DWORD lastCookie_ = 0;
};

class HostConnectionPoint final : public win32::ComObject<HostConnectionPoint, IConnectionPoint> {
 public:
  static constexpr win32::InterfaceEntry<HostConnectionPoint> kInterfaces[] = {
      answer<IConnectionPoint>(IID_IUnknown),
      answer<IConnectionPoint>(IID_IConnectionPoint),
  };

  HostConnectionPoint(win32::ComPtr<IConnectionPointContainer> container,
                      ApplicationEventConnections& connections)
      : container_(std::move(container)), connections_(connections) {}

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

 private:
  win32::ComPtr<IConnectionPointContainer> container_;
  ApplicationEventConnections& connections_;
};

}  // namespace scrivlet::studio
