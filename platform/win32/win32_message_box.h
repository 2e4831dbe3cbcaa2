// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The message box as Windows shows it: MessageBoxW with an OK button, MB_ICONSTOP for the
// critical icon, owned by the thread's active window (the dialog while it is up), which
// takes no input until the box is answered.
//   setMessageBoxHandler(win32MessageBox());

#include "tags/message_box.h"

namespace scrivlet::win32 {

MessageBoxHandler win32MessageBox();

}  // namespace scrivlet::win32
