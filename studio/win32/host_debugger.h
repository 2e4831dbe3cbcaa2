// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The IDE's debugger object as the IDE hands it out: an IDispatch that the add-in only
// holds, so it answers no member.

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/table_dispatch.h"

namespace scrivlet::studio {

class HostDebugger final : public win32::ComObject<HostDebugger, win32::TableDispatch<>> {
 public:
  static constexpr win32::InterfaceEntry<HostDebugger> kInterfaces[] = {
      answer<IDispatch>(IID_IUnknown),
      answer<IDispatch>(IID_IDispatch),
  };

  explicit HostDebugger(std::shared_ptr<IDebugger> debugger) : debugger_(std::move(debugger)) {}

 private:
  win32::DispatchMembers members() const override { return {}; }
  void invoke(win32::DispatchCall&) override {}

  std::shared_ptr<IDebugger> debugger_;
};

}  // namespace scrivlet::studio
