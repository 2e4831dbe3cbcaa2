// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The IDE's debugger object as the IDE hands it out: an IDispatch that the add-in only
// holds, so it answers no member.

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com_ptr.h"
#include "studio/win32/host_dispatch.h"

namespace scrivlet::studio {

class HostDebugger final : public HostDispatch {
 public:
  static win32::ComPtr<IDispatch> create(std::shared_ptr<IDebugger> debugger);

 private:
  explicit HostDebugger(std::shared_ptr<IDebugger> debugger) : debugger_(std::move(debugger)) {}
  void invoke(DispatchCall&) override {}

  std::shared_ptr<IDebugger> debugger_;
};

}  // namespace scrivlet::studio
