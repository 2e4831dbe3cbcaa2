// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The application's connection point for ApplicationEvents. A sink advised here (asked
// for the events' interface, which is an IDispatch) is subscribed to the stand-in
// application's events until it is unadvised or the point goes. The point lives inside
// the application object and counts its references there.
//   point->Advise(sink, &cookie);   // app.fireBeforeApplicationShutDown() reaches sink
//   point->Unadvise(cookie);

#include <ocidl.h>

#include <memory>
#include <vector>

#include "platform/standin/standin_application.h"
#include "studio/win32/dispatch_events.h"

namespace scrivlet::studio {

class HostConnectionPoint final : public IConnectionPoint {
 public:
  HostConnectionPoint(IConnectionPointContainer& container,
                      std::shared_ptr<standin::StandinApplication> app)
      : container_(container), app_(std::move(app)) {}
  HostConnectionPoint(const HostConnectionPoint&) = delete;
  HostConnectionPoint& operator=(const HostConnectionPoint&) = delete;
  ~HostConnectionPoint();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

 private:
  struct Connection {
    DWORD cookie;
    std::unique_ptr<DispatchEvents> events;
  };

  IConnectionPointContainer& container_;
  std::shared_ptr<standin::StandinApplication> app_;
  std::vector<Connection> connections_;
  DWORD lastCookie_ = 0;
};

}  // namespace scrivlet::studio
