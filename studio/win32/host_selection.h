// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The active document's Selection as the IDE hands it out: an IDispatch whose members
// are reached by name, over the stand-in editor's selection. Text is also the default
// member (DISPID_VALUE).
//   GetIDsOfNames("text") == 0;  Invoke(0, DISPATCH_PROPERTYPUT, {"x"}) types "x"
//   Invoke("LineUp", {1, VT_I2 | VT_BYREF &n})   // extends the selection n lines up

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com_ptr.h"
#include "studio/win32/host_dispatch.h"

namespace scrivlet::studio {

class HostSelection final : public HostDispatch {
 public:
  static win32::ComPtr<IDispatch> create(std::shared_ptr<ITextSelection> selection);

 private:
  explicit HostSelection(std::shared_ptr<ITextSelection> selection);
  void invoke(DispatchCall& call) override;

  std::shared_ptr<ITextSelection> selection_;
};

}  // namespace scrivlet::studio
