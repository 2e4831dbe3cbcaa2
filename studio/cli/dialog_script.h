#pragma once
// The dialog lines of a session script (studio/cli/script.h), the user's actions in the
// Customize Doc Tags dialog:
//   dialog click NAME          click the tag list's item NAME (letter case aside)
//   dialog click-blank         click the tag list beside its items
//   dialog type TEXT           type TEXT behind the value box's text, key by key
//   dialog replace [TEXT]      select all of the value box and type TEXT over it
//   dialog type-preview TEXT   type TEXT into the preview
//   dialog preview             the preview to standard output (CR LF kept, one more at the end)
//   dialog ok | cancel | close click OK, Cancel or the close box
//   dialog wait                leave the dialog to the person at the screen until they close it
//                              (refused with the script where the host can reach no person)
// TEXT and NAME are the rest of the line, or a "quoted" text with the escapes \" \\ \t \r
// \n, for blanks at either end and line breaks:  dialog replace "  "
//
// The dialog lines that follow a command run inside the dialog it opens, one action at a
// time, until the dialog closes:
//   command CustomizeDoc
//   dialog click Param
//   dialog replace @param
//   dialog ok
// A dialog line with no dialog open, or a dialog left open when a line of another kind
// (or the end of the script) comes, ends the run. After "dialog wait" the dialog is closed
// when the person is done, so the next line is not a dialog line.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "studio/session/dialog_driver.h"
#include "studio/cli/script_step.h"

namespace scrivlet::studio {

// The "dialog" verb: checks the rest of the line and gives its action.
ScriptAction prepareDialogLine(const std::string& rest, const ScriptContext& context);

// While it lives, a dialog that a command opens asks the script for its actions: it runs
// the dialog lines at steps[next] on with `runNext` (which runs steps[next++]).
class ScriptDialogs {
 public:
  ScriptDialogs(const std::vector<ScriptStep>& steps, const std::size_t& next,
                std::function<void()> runNext, std::string scriptName);

 private:
  standin::DialogAction ask(const standin::DialogState& state);

  const std::vector<ScriptStep>& steps_;
  const std::size_t& next_;
  std::function<void()> runNext_;
  std::string scriptName_;
  DialogUserScope scope_;
};

}  // namespace scrivlet::studio
