#pragma once
// studio [options] document FILE|- --line N [--stdout]
// Connects, opens FILE with the caret at the start of line N, runs "Scrivlet", writes the
// document back to FILE (replaced whole, or to standard output with --stdout or when FILE
// is "-", which reads standard input), announces shutdown and disconnects. FILE must be
// readable and N one of its lines before anything starts.
// FILE is locked before it is read, until the run ends (lockFile), so runs on one FILE take
// turns. It is rewritten only when the command typed its header and ran to its end
// ("Method End"); a run that typed and then failed counts as one that typed nothing.
// Otherwise standard output (with --stdout or "-") gets the document as it came, so that a
// filter never loses its input, and the run ends with one line naming the reason from the
// trace, and status 3:
//   studio: no header typed at line 12: CStringSplitter component failure

#include "studio/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareDocument(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
