// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/message_box_answerer.h"

#include "platform/standin/standin_application.h"
#include "studio/win32/window_text.h"

namespace scrivlet::studio {
namespace {

constexpr int kMessageTextId = 0xFFFF;  // the static control that holds a message box's text

MessageBoxAnswerer* current = nullptr;

bool isClass(HWND window, const wchar_t* name) {
  wchar_t found[32] = {};
  GetClassNameW(window, found, 32);
  return _wcsicmp(found, name) == 0;
}

bool isMessageBox(HWND window) {
  const HWND text = GetDlgItem(window, kMessageTextId);
  return isClass(window, L"#32770") && text && isClass(text, L"Static");
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(std::ostream& screen)
    : screen_(screen),
      hook_(SetWindowsHookExW(WH_CBT, &MessageBoxAnswerer::watch, nullptr, GetCurrentThreadId())) {
  current = this;
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  current = nullptr;
  if (hook_) UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK MessageBoxAnswerer::watch(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && current) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (isMessageBox(window)) current->answer(window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxAnswerer::answer(HWND box) {
  HWND button = nullptr;
  bool hasIcon = false;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (isClass(child, L"Button")) button = child;
    if (isClass(child, L"Static") && SendMessageW(child, STM_GETICON, 0, 0)) hasIcon = true;
  }
  try {
    standin::printMessageBox(screen_, windowText(GetDlgItem(box, kMessageTextId)), windowText(box), hasIcon);
  } catch (...) {
    // The box is closed all the same: a host that cannot show it must not hang on it.
  }
  if (button && answering_) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
}

}  // namespace scrivlet::studio
