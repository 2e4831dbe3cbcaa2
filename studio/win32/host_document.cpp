// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_document.h"

#include "studio/win32/host_selection.h"

namespace scrivlet::studio {
namespace {

constexpr DISPID kSelection = 1;
constexpr DispatchMember kMembers[] = {{L"Selection", kSelection, kGet}};

}  // namespace

win32::ComPtr<IDispatch> HostDocument::create(std::shared_ptr<IGenericDocument> document) {
  return win32::ComPtr<IDispatch>::adopt(new HostDocument(std::move(document)));
}

HostDocument::HostDocument(std::shared_ptr<IGenericDocument> document)
    : HostDispatch(kMembers), document_(std::move(document)) {}

void HostDocument::invoke(DispatchCall& call) {
  call.expectArguments(0);
  call.returnDispatch(HostSelection::create(document_->Selection()).get());
}

}  // namespace scrivlet::studio
