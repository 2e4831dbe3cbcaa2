// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The active document as the IDE hands it out: an IDispatch whose one member, Selection,
// gives the document's selection (a HostSelection).

#include <memory>

#include "addin/ide.h"
#include "platform/win32/com_ptr.h"
#include "studio/win32/host_dispatch.h"

namespace scrivlet::studio {

class HostDocument final : public HostDispatch {
 public:
  static win32::ComPtr<IDispatch> create(std::shared_ptr<IGenericDocument> document);

 private:
  explicit HostDocument(std::shared_ptr<IGenericDocument> document);
  void invoke(DispatchCall& call) override;

  std::shared_ptr<IGenericDocument> document_;
};

}  // namespace scrivlet::studio
