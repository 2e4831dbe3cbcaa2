// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
#include "platform/win32/dialog/disabled_windows.h"

namespace scrivlet::win32 {

DisabledWindows::DisabledWindows(HWND keep) : keep_(keep) {
  EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::disable, reinterpret_cast<LPARAM>(this));
  for (const HWND window : disabled_) EnableWindow(window, FALSE);
}

DisabledWindows::~DisabledWindows() {
  for (const HWND window : disabled_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

BOOL CALLBACK DisabledWindows::disable(HWND window, LPARAM self) {
  auto& windows = *reinterpret_cast<DisabledWindows*>(self);
  if (window != windows.keep_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
    windows.disabled_.push_back(window);
  }
  return TRUE;
}

}  // namespace scrivlet::win32
