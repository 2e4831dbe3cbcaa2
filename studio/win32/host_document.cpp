// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_document.h"

#include "studio/win32/host_selection.h"

namespace scrivlet::studio {
namespace {

constexpr DISPID kSelection = 1;
constexpr win32::DispatchMember kMembers[] = {{L"Selection", kSelection, win32::kGet}};

}  // namespace

win32::DispatchMembers HostDocument::members() const { return kMembers; }

void HostDocument::invoke(win32::DispatchCall& call) {
  call.expectArguments(0);
  call.returnDispatch(HostSelection::make(document_->Selection()).get());
}

}  // namespace scrivlet::studio
