#pragma once
// The session script of `studio run`: one IDE action a line, read whole before anything
// runs. Blank lines and lines whose first non-blank character is "#" are skipped, and so is
// a UTF-8 byte-order mark at the start.
//   connect [first-time N] [cookie N]   OnConnection (defaults as for `document`)
//   open FILE                           FILE (the rest of the line) becomes the active document
//   close                               no document is active
//   caret N                             caret at the start of line N
//   command NAME                        the IDE runs the command NAME
//   write [FILE]                        the document to FILE, to its own file, or "-": stdout
//   build                               BeforeBuildStart
//   shutdown                            BeforeApplicationShutDown
//   disconnect [last-time N]            OnDisconnection
//   dialog ACTION [TEXT]                the user's action in the open dialog (studio/cli/dialog_script.h)
// Relative file names are taken from the script's folder.

#include <string>
#include <vector>

#include "studio/cli/script_step.h"

namespace scrivlet::studio {

// The steps of a script's text; HostError "<name>:<line>: ..." for a line that does not fit.
std::vector<ScriptStep> readScript(const std::string& text, const std::string& name,
                                   const ScriptContext& context);

}  // namespace scrivlet::studio
