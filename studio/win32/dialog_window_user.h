// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// studio's user at Scrivlet.dll's own Customize Doc Tags window (studio's dialog driver for
// studio.exe). When the window becomes active on this thread, the user is asked for one
// action at a time from the window's message loop, with what the window shows (its list,
// value box, preview and focus), and each action is carried out with the messages a mouse
// and keyboard would send: a click on an item or beside the items, keys typed into the
// value box or the preview, a click on OK or Cancel, the close box; or, for Wait, nothing
// more: the window is the person's until they close it. When the window goes, the user is
// told what it showed last.
//   DialogWindowUser dialogs;
//   setDialogDriver([&](standin::DialogUser user) { dialogs.setUser(std::move(user)); });
//   ... Invoke("CustomizeDoc") ...; dialogs.rethrowFailure();
// A window shown while no user is set, and a window whose user or action failed, is closed
// through its close box; the failure is rethrown by rethrowFailure once the add-in's call
// has returned, as if it had passed through the add-in.

#include <windows.h>

#include <exception>

#include "platform/standin_ide/dialog_user.h"
#include "platform/win32/window/window_watch.h"

namespace scrivlet::studio {

inline constexpr wchar_t kCustomizeDocTagsCaption[] = L"Customize Doc Tags";

class DialogWindowUser {
 public:
  DialogWindowUser();
  DialogWindowUser(const DialogWindowUser&) = delete;
  DialogWindowUser& operator=(const DialogWindowUser&) = delete;
  ~DialogWindowUser();

  void setUser(standin::DialogUser user) { user_ = std::move(user); }
  void rethrowFailure();

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD);
  void begin(HWND window);
  void step();
  void end();

  standin::DialogUser user_;
  HWND window_ = nullptr;  // the window being used, while it is open
  std::exception_ptr failure_;
  win32::WindowWatch watch_;
};

}  // namespace scrivlet::studio
