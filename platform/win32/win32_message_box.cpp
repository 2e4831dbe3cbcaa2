// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/win32_message_box.h"

#include <windows.h>

#include "platform/win32/com/bstr.h"

namespace scrivlet::win32 {

MessageBoxHandler win32MessageBox() {
  return [](const String& text, const String& title, MessageBoxIcon icon) {
    const UINT style = MB_OK | (icon == MessageBoxIcon::CriticalStop ? MB_ICONSTOP : 0);
    MessageBoxW(GetActiveWindow(), toWide(text).c_str(), toWide(title).c_str(), style);
  };
}

}  // namespace scrivlet::win32
