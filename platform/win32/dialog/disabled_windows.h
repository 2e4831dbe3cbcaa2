#pragma once
// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
// What makes a window without owner modal: while it is up, the other windows of its thread
// (the IDE's) take no input. They are enabled again as they were when this ends.
//   {
//     const DisabledWindows others(dialog);   // every other visible, enabled window of the thread
//     ... the dialog's message loop ...
//   }                                          // enabled again

#include <windows.h>

#include <vector>

namespace scrivlet::win32 {

class DisabledWindows {
 public:
  explicit DisabledWindows(HWND keep);
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;
  ~DisabledWindows();

 private:
  static BOOL CALLBACK disable(HWND window, LPARAM self);

  HWND keep_;
  std::vector<HWND> disabled_;
};

}  // namespace scrivlet::win32
