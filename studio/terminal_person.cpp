#include "studio/terminal_person.h"

#include <utility>

#include "platform/linux/headless_dialog_view.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/terminal/terminal_dialog_view.h"
#include "platform/terminal/terminal_message_box.h"

namespace scrivlet::studio {

TerminalPerson::TerminalPerson(std::ostream& errors)
    : errors_(errors), terminal_(errors_) {}

DialogDriver TerminalPerson::dialogDriver() {
  return {[this](standin::DialogUser user) {
            standin::DialogPerson person;
            if (expected_)
              person = [this](standin::HeadlessDialogView& view) { workAtTerminal(terminal_, view); };
            standin::useHeadlessDialogUser(std::move(user), std::move(person));
          },
          [this] {
            auto why = standin::Terminal::whyUnreachable();
            if (!why) expected_ = true;
            return why;
          }};
}

MessageBoxHandler TerminalPerson::messageBoxes() {
  return [this](const String& text, const String& title, MessageBoxIcon icon) {
    const bool criticalStop = icon == MessageBoxIcon::CriticalStop;
    if (!expected_) return standin::printMessageBox(errors_.stream(), text, title, criticalStop);
    const standin::Terminal::Taken taken(terminal_);
    standin::printMessageBox(errors_.stream(), text, title, criticalStop);
    showMessageBoxAtTerminal(terminal_, text, title, icon);
  };
}

}  // namespace scrivlet::studio
