// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDE's debugger object, held as the IDE gave it; the add-in calls nothing on it. What
// Debugger returned is kept whatever it is (an empty value, a number, no object at all);
// only an object is handed out again, as its IDispatch.
//   DispatchDebugger(Variant::dispatch(d)).dispatch().get() == d
//   DispatchDebugger(Variant()).dispatch() is empty, as for a number or a text

#include <windows.h>

#include <ole2.h>

#include "addin/ide.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/com/variant.h"

namespace scrivlet::win32 {

class DispatchDebugger : public IDebugger {
 public:
  explicit DispatchDebugger(Variant debugger) : debugger_(std::move(debugger)) {}

  ComPtr<IDispatch> dispatch() const {
    const VARIANT& held = *debugger_;
    if (V_VT(&held) == VT_DISPATCH) return ComPtr<IDispatch>(V_DISPATCH(&held));
    if (V_VT(&held) == VT_UNKNOWN) return ComPtr<IUnknown>(V_UNKNOWN(&held)).query<IDispatch>(IID_IDispatch);
    return nullptr;
  }

 private:
  Variant debugger_;
};

}  // namespace scrivlet::win32
