// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/dispatch_events.h"

#include "platform/win32/com/dispatch_caller.h"
#include "platform/win32/server_identity.h"

namespace scrivlet::studio {

void DispatchEvents::BeforeApplicationShutDown() {
  win32::DispatchCaller(sink_).callId(win32::kBeforeApplicationShutDown);
}

void DispatchEvents::BeforeBuildStart() { win32::DispatchCaller(sink_).callId(win32::kBeforeBuildStart); }

}  // namespace scrivlet::studio
