#pragma once
// What the Wine tests of the Customize Doc Tags window do at it, on a real display (Xvfb):
// find the window and its controls, act as the mouse and the keyboard do, run steps inside
// its modal loop, read a message box.
//   DialogWindow shown = DialogWindow::find();        // shown.list, shown.val, ...
//   runSteps([&] { view->showModal(); },
//            {act([&] { clickItem(shown.list, 2); }),
//             until([&] { return raised.size() == 2; })},   // tried again on later ticks
//            [&] { view->unload(); });                       // once the steps are done

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/text.h"
#include "platform/win32/window/message_box_window.h"
#include "platform/win32/window/window_text.h"
#include "platform/win32/window/window_watch.h"

namespace scrivlet::win32::testing {

// The window of class kDlgCustomTagsClass and its five controls, in tab order.
struct DialogWindow {
  HWND window = nullptr;
  HWND ok = nullptr;
  HWND cancel = nullptr;
  HWND list = nullptr;
  HWND val = nullptr;
  HWND preview = nullptr;

  // The window of this thread (hidden ones too); window is null when there is none.
  static DialogWindow find();
  // The name the layout gives the control, or "" for another window.
  String nameOf(HWND control) const;
};

std::optional<int> selectedItem(HWND list);  // 0-based

// Real input through SendInput, at screen positions.
void clickAt(POINT screen);
void clickCentre(HWND control);
void clickItem(HWND list, int index);
void clickListBelowItems(HWND list);
void clickCloseBox(HWND window);
void pressKey(WORD key, bool shift = false);
// WM_CHAR per UTF-16 unit, posted to `control` as the keyboard's translation posts it.
void typeCharacters(HWND control, const String& text);

// Runs `modal` (which shows the window and runs its loop) with `steps` carried out one
// per timer tick inside that loop; a step that returns false runs again on a later tick.
// A step that does not finish after some seconds fails the test; when the window is still
// open after the steps (or after such a failure), `close` runs on every tick until `modal`
// returns.
using Step = std::function<bool()>;
void runSteps(const std::function<void()>& modal, std::vector<Step> steps,
              std::function<void()> close);
Step act(std::function<void()> action);
Step until(std::function<bool()> condition);

// A message box of this thread as the user sees it, while a MessageBoxReader lives: each
// box is read when it becomes active, then answered with its first button.
struct ShownMessageBox {
  String title;
  String text;
  HICON icon = nullptr;
  std::vector<String> buttons;
  String ownerClass;  // of its owner window, empty without one
  bool ownerEnabled = true;
};

class MessageBoxReader {
 public:
  MessageBoxReader();
  MessageBoxReader(const MessageBoxReader&) = delete;
  MessageBoxReader& operator=(const MessageBoxReader&) = delete;

  std::vector<ShownMessageBox> boxes;

 private:
  WindowWatch watch_;
};

}  // namespace scrivlet::win32::testing
