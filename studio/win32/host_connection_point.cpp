// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_connection_point.h"

#include <olectl.h>

#include <algorithm>

#include "platform/win32/server_identity.h"

namespace scrivlet::studio {

ApplicationEventConnections::~ApplicationEventConnections() {
  for (const auto& connection : connections_) app_->Unadvise(connection.events.get());
}

DWORD ApplicationEventConnections::advise(win32::ComPtr<IDispatch> sink) {
  auto subscription = std::make_unique<DispatchEvents>(std::move(sink));
  // Room is made before the application learns the pointer, so push_back cannot fail to allocate
  // and free a wrapper that is still registered.
  connections_.reserve(connections_.size() + 1);
  app_->Advise(subscription.get());
  // Cookies count 1, 2, 3 and are not reused after an unadvise.
  connections_.push_back({++lastCookie_, std::move(subscription)});
  return lastCookie_;
}

bool ApplicationEventConnections::unadvise(DWORD cookie) {
  const auto found = std::find_if(connections_.begin(), connections_.end(),
                                  [cookie](const Connection& c) { return c.cookie == cookie; });
  if (found == connections_.end()) return false;
  // This comes before erase, which destroys the wrapper.
  app_->Unadvise(found->events.get());
  connections_.erase(found);
  return true;
}

HRESULT HostConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_ApplicationEvents;
  return S_OK;
}

HRESULT HostConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = win32::ComPtr<IConnectionPointContainer>(container_).detach();
  return S_OK;
}

HRESULT HostConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie) *cookie = 0;
  if (!sink || !cookie) return E_POINTER;
  win32::ComPtr<IDispatch> events;
  // A sink that reports success but gives no pointer is refused too.
  if (FAILED(sink->QueryInterface(DIID_ApplicationEvents, events.putVoid())) || !events) {
    return CONNECT_E_CANNOTCONNECT;
  }
  return win32::vtableBarrier(IID_IConnectionPoint,
                              [&] { *cookie = connections_.advise(std::move(events)); });
}

HRESULT HostConnectionPoint::Unadvise(DWORD cookie) {
  return connections_.unadvise(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT HostConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

}  // namespace scrivlet::studio
