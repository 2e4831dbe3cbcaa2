// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/message_box_answerer.h"

#include "platform/standin_ide/standin_application.h"
#include "platform/win32/window/message_box_window.h"
#include "platform/win32/window/window_text.h"

namespace scrivlet::studio {

MessageBoxAnswerer::MessageBoxAnswerer(std::ostream& screen)
    : screen_(screen), watch_([this](win32::WindowWatch::Event event, HWND window) {
        if (event == win32::WindowWatch::Event::Activated && win32::isMessageBox(window)) answer(window);
      }) {}

void MessageBoxAnswerer::answer(HWND box) {
  HWND button = nullptr;
  try {
    const auto buttons = win32::messageBoxButtons(box);
    if (!buttons.empty()) button = buttons.back();
    standin::printMessageBox(screen_, win32::messageBoxText(box), win32::windowText(box),
                             win32::messageBoxIcon(box) != nullptr);
  } catch (...) {
    // The box is closed all the same: a host that cannot show it must not hang on it.
  }
  if (button && answering_) win32::clickButton(box, button);
}

}  // namespace scrivlet::studio
