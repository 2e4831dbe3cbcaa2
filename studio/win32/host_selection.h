// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The active document's Selection as the IDE hands it out: an IDispatch whose members
// are reached by name, over the stand-in editor's selection. Text is also the default
// member (DISPID_VALUE).
//   GetIDsOfNames("text") == 0;  Invoke(0, DISPATCH_PROPERTYPUT, {"x"}) types "x"
//   Invoke("LineUp", {1, VT_I2 | VT_BYREF &n})   // extends the selection n lines up

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/table_dispatch.h"

namespace scrivlet::studio {

class HostSelection final : public win32::ComObject<HostSelection, win32::TableDispatch<>> {
 public:
  static constexpr win32::InterfaceEntry<HostSelection> kInterfaces[] = {
      answer<IDispatch>(IID_IUnknown),
      answer<IDispatch>(IID_IDispatch),
  };

  explicit HostSelection(std::shared_ptr<ITextSelection> selection) : selection_(std::move(selection)) {}

 private:
  win32::DispatchMembers members() const override;
  void invoke(win32::DispatchCall& call) override;

  std::shared_ptr<ITextSelection> selection_;
};

}  // namespace scrivlet::studio
