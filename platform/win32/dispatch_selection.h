// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The active document's Selection, reached by name through its IDispatch:
//   Text (read, assign), CurrentLine, SelectLine, Cancel, Delete, CharRight,
//   LineUp(1 to extend | 0, count by reference), GoToLine(line by reference), SmartFormat,
//   EndOfLine.

#include "addin/ide.h"
#include "platform/win32/com/dispatch_caller.h"

namespace scrivlet::win32 {

class DispatchSelection : public ITextSelection {
 public:
  explicit DispatchSelection(ComPtr<IDispatch> selection) : selection_(std::move(selection)) {}

  String Text() override;
  void setText(const String& text) override;
  std::int32_t CurrentLine() override;
  void SelectLine() override;
  void Cancel() override;
  void Delete() override;
  void CharRight() override;
  void LineUp(bool extend, std::int16_t& count) override;
  void GoToLine(std::int16_t& line) override;
  void SmartFormat() override;
  void EndOfLine() override;

 private:
  DispatchCaller selection_;
};

}  // namespace scrivlet::win32
