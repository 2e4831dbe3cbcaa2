// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDE's active document, reached by name through its IDispatch.

#include "addin/ide.h"
#include "platform/win32/com/dispatch_caller.h"

namespace scrivlet::win32 {

class DispatchDocument : public IGenericDocument {
 public:
  explicit DispatchDocument(ComPtr<IDispatch> document) : document_(std::move(document)) {}

  std::shared_ptr<ITextSelection> Selection() override;

 private:
  DispatchCaller document_;
};

}  // namespace scrivlet::win32
