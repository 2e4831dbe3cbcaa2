// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The add-in's message boxes are its own (MessageBoxW); the stand-in IDE answers them as
// it answers its own: while an answerer lives, every message box that becomes active on
// this thread is shown to the handler (title, text, icon) and closed with its only button,
// or, once the run is the person's, left for the person to close.
// A box with an icon counts as the critical stop, the only icon the add-in shows.
//   MessageBoxAnswerer answerer(standin::messageBoxOn(std::cerr));
//   answerer.leaveToPerson();   // customize --interactive: the boxes wait for their OK

#include <windows.h>

#include "tags/message_box.h"

namespace scrivlet::studio {

class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(MessageBoxHandler handler);
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
  ~MessageBoxAnswerer();

  void leaveToPerson() { answering_ = false; }

 private:
  static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam);
  void answer(HWND box);

  MessageBoxHandler handler_;
  HHOOK hook_;
  bool answering_ = true;
};

}  // namespace scrivlet::studio
