#pragma once
// studio [options] customize [--set NAME=VALUE]... [--cancel | --close | --interactive]
// Connects and runs "CustomizeDoc". In the dialog, for each --set in order, it clicks the
// tag's list item and types VALUE over the value box; then it closes the dialog with OK, or
// with Cancel or the close box, or with --interactive leaves it to the person at the screen
// until they close it. Once the dialog has closed it prints the preview as it stood (its
// CR LF line breaks kept, one more at the end) to standard output. Then it announces
// shutdown, which saves the tags, and disconnects. --interactive is refused before anything
// starts where the host can reach no person (expectPersonAtScreen).
//   studio customize --set Param=@param     prints "/*\r\n@param nF \r\n\r\n@param nS ..."
// Like `document`, it announces shutdown and disconnects whatever happened. A --set that
// names no item of the list closes the dialog with its close box before any value is
// typed; that, and a dialog that closes before it can be used (its message box on standard
// error), end with status 2. The dialog changes no value then, so the tag file gets none.

#include "studio/cli/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareCustomize(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
