// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/window_text.h"

#include <string>

#include "platform/win32/com/bstr.h"

namespace scrivlet::studio {

String windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return win32::toString(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace scrivlet::studio
