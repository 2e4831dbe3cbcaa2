// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_debugger.h"

namespace scrivlet::studio {

win32::ComPtr<IDispatch> HostDebugger::create(std::shared_ptr<IDebugger> debugger) {
  return win32::ComPtr<IDispatch>::adopt(new HostDebugger(std::move(debugger)));
}

}  // namespace scrivlet::studio
