// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/dispatch_document.h"

#include "platform/win32/dispatch_selection.h"

namespace scrivlet::win32 {

std::shared_ptr<ITextSelection> DispatchDocument::Selection() {
  return std::make_shared<DispatchSelection>(asDispatch(*document_.get(L"Selection")));
}

}  // namespace scrivlet::win32
