// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/application_events_sink.h"

#include "platform/win32/com/entry_barrier.h"

namespace scrivlet::win32 {
namespace {

// Dispatch ids 1 to 12, in the order of DualApplicationEvents' slots.
constexpr DispatchMember kEvents[] = {
    {L"BeforeBuildStart", kBeforeBuildStart, kMethod},
    {L"BuildFinish", 2, kMethod},
    {L"BeforeApplicationShutDown", kBeforeApplicationShutDown, kMethod},
    {L"DocumentOpen", 4, kMethod},
    {L"BeforeDocumentClose", 5, kMethod},
    {L"DocumentSave", 6, kMethod},
    {L"NewDocument", 7, kMethod},
    {L"WindowActivate", 8, kMethod},
    {L"WindowDeactivate", 9, kMethod},
    {L"WorkspaceOpen", 10, kMethod},
    {L"WorkspaceClose", 11, kMethod},
    {L"NewWorkspace", 12, kMethod},
};

}  // namespace

HRESULT ApplicationEventsSink::BeforeBuildStart() { return fireThroughSlot(kBeforeBuildStart); }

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
