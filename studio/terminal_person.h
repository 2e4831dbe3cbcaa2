#pragma once
// studio's person at the screen: whoever sits at the terminal that standard input is. A run
// that leaves a dialog to them (customize --interactive, dialog wait) says so before it
// starts; the driver then checks that the terminal can show the dialog, and from there on
// the headless view hands the dialog to the terminal at a Wait, and every message box is
// shown there too and waits for a key. Before that, and in every other run, nothing is
// shown: message boxes go to the errors stream, as the Output window's lines do.
// While the terminal is up, the errors stream holds what it is given and writes it once
// the terminal is given back, in order.
//   TerminalPerson person(std::cerr);
//   setDialogDriver(person.dialogDriver());
//   setMessageBoxHandler(person.messageBoxes());
//   studioMain(args, makeBinding, std::cout, person.errors());

#include <ostream>

#include "platform/terminal/held_output.h"
#include "platform/terminal/terminal.h"
#include "studio/session/dialog_driver.h"
#include "tags/message_box.h"

namespace scrivlet::studio {

class TerminalPerson {
 public:
  explicit TerminalPerson(std::ostream& errors);
  TerminalPerson(const TerminalPerson&) = delete;
  TerminalPerson& operator=(const TerminalPerson&) = delete;

  std::ostream& errors() { return errors_.stream(); }
  DialogDriver dialogDriver();
  MessageBoxHandler messageBoxes();

 private:
  standin::HeldOutput errors_;
  standin::Terminal terminal_;
  bool expected_ = false;
};

}  // namespace scrivlet::studio
