// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDE's debugger object, held as its IDispatch; the add-in calls nothing on it.

#include <windows.h>

#include <ole2.h>

#include "addin/ide.h"
#include "platform/win32/com_ptr.h"

namespace scrivlet::win32 {

class DispatchDebugger : public IDebugger {
 public:
  explicit DispatchDebugger(ComPtr<IDispatch> debugger) : debugger_(std::move(debugger)) {}
  IDispatch* dispatch() const { return debugger_.get(); }

 private:
  ComPtr<IDispatch> debugger_;
};

}  // namespace scrivlet::win32
