// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/application_events_sink.h"

#include "platform/win32/com/entry_barrier.h"

namespace scrivlet::win32 {
namespace {

constexpr DispatchMember kEvents[] = {
    {L"BeforeBuildStart", kBeforeBuildStart, kMethod},
    {L"BeforeApplicationShutDown", kBeforeApplicationShutDown, kMethod},
};

}  // namespace

HRESULT ApplicationEventsSink::BeforeBuildStart() { return fireThroughSlot(kBeforeBuildStart); }

HRESULT ApplicationEventsSink::Event2() { return fireThroughSlot(2); }

HRESULT ApplicationEventsSink::BeforeApplicationShutDown() {
  return fireThroughSlot(kBeforeApplicationShutDown);
}

HRESULT ApplicationEventsSink::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, DIID_ApplicationEvents) ? S_OK : S_FALSE;
}

DispatchMembers ApplicationEventsSink::members() const { return kEvents; }

HRESULT ApplicationEventsSink::fireThroughSlot(DISPID event) {
  return vtableBarrier(DIID_ApplicationEvents, [&] { deliver(event); });
}

void ApplicationEventsSink::deliver(DISPID event) {
  if (!events_) return;
  if (event == kBeforeApplicationShutDown) events_->BeforeApplicationShutDown();
  if (event == kBeforeBuildStart) events_->BeforeBuildStart();
}

}  // namespace scrivlet::win32
