// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The application events, fired into a sink that an add-in advised through the
// application's connection point: Invoke(3) is BeforeApplicationShutDown, Invoke(1)
// BeforeBuildStart, no arguments. The sink's failure (DISP_E_EXCEPTION with EXCEPINFO)
// comes back as the Error it described.

#include <oaidl.h>

#include "addin/ide.h"
#include "platform/win32/com/com_ptr.h"

namespace scrivlet::studio {

class DispatchEvents final : public IApplicationEvents {
 public:
  explicit DispatchEvents(win32::ComPtr<IDispatch> sink) : sink_(std::move(sink)) {}

  void BeforeApplicationShutDown() override;
  void BeforeBuildStart() override;

 private:
  win32::ComPtr<IDispatch> sink_;
};

}  // namespace scrivlet::studio
