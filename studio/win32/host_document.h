// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The active document as the IDE hands it out: an IDispatch whose one member, Selection,
// gives the document's selection (a HostSelection).

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/table_dispatch.h"

namespace scrivlet::studio {

class HostDocument final : public win32::ComObject<HostDocument, win32::TableDispatch<>> {
 public:
  static constexpr win32::InterfaceEntry<HostDocument> kInterfaces[] = {
      answer<IDispatch>(IID_IUnknown),
      answer<IDispatch>(IID_IDispatch),
  };

  explicit HostDocument(std::shared_ptr<IGenericDocument> document) : document_(std::move(document)) {}

 private:
  win32::DispatchMembers members() const override;
  void invoke(win32::DispatchCall& call) override;

  std::shared_ptr<IGenericDocument> document_;
};

}  // namespace scrivlet::studio
