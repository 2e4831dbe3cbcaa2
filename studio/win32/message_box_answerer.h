// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The add-in's message boxes are its own (MessageBoxW); the stand-in IDE answers them as
// it answers its own: while an answerer lives, every message box that becomes active on
// this thread is printed on `screen` as the stand-in prints its own (printMessageBox) and
// closed with its only button, or, once the run is the person's, left for the person to
// close. A box with an icon counts as the critical stop, the only icon the add-in shows.
//   MessageBoxAnswerer answerer(std::cerr);
//   answerer.leaveToPerson();   // customize --interactive: the boxes wait for their OK

#include <ostream>

#include "platform/win32/window/window_watch.h"

namespace scrivlet::studio {

class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(std::ostream& screen);
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  void leaveToPerson() { answering_ = false; }

 private:
  void answer(HWND box);

  std::ostream& screen_;
  bool answering_ = true;
  win32::WindowWatch watch_;
};

}  // namespace scrivlet::studio
