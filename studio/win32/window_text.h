// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// What a window or control shows as its text (a caption, a button's label, a box's text),
// as the stand-in IDE reads it off the screen:
//   windowText(okButton) == u"OK"

#include <windows.h>

#include "core/text.h"

namespace scrivlet::studio {

String windowText(HWND window);

}  // namespace scrivlet::studio
