// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_connection_point.h"

#include <olectl.h>

#include <algorithm>
#include <new>

#include "resources/scrivlet.h"

namespace scrivlet::studio {

HostConnectionPoint::~HostConnectionPoint() {
  for (const auto& connection : connections_) app_->Unadvise(connection.events.get());
}

HRESULT HostConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT HostConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_ApplicationEvents;
  return S_OK;
}

HRESULT HostConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = &container_;
  container_.AddRef();
  return S_OK;
}

HRESULT HostConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie) *cookie = 0;
  if (!sink || !cookie) return E_POINTER;
  win32::ComPtr<IDispatch> events;
  if (FAILED(sink->QueryInterface(DIID_ApplicationEvents, events.putVoid())) || !events) {
    return CONNECT_E_CANNOTCONNECT;
  }
  try {
    auto subscription = std::make_unique<DispatchEvents>(std::move(events));
    connections_.reserve(connections_.size() + 1);
    app_->Advise(subscription.get());
    connections_.push_back({++lastCookie_, std::move(subscription)});
    *cookie = lastCookie_;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT HostConnectionPoint::Unadvise(DWORD cookie) {
  const auto found = std::find_if(connections_.begin(), connections_.end(),
                                  [cookie](const Connection& c) { return c.cookie == cookie; });
  if (found == connections_.end()) return CONNECT_E_NOCONNECTION;
  app_->Unadvise(found->events.get());
  connections_.erase(found);
  return S_OK;
}

HRESULT HostConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

}  // namespace scrivlet::studio
