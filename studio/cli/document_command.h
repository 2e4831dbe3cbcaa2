#pragma once
// studio [options] document FILE|- --line N [--stdout]
// Connects, opens FILE with the caret at the start of line N, runs "Scrivlet", writes the
// document back to FILE (replaced whole, or to standard output with --stdout or when FILE
// is "-", which reads standard input), announces shutdown and disconnects. FILE must be
// readable and N one of its lines before anything starts.
// FILE is locked before it is read, until the run ends (lockFile), so runs on one FILE take
// turns. It is rewritten only when the command typed its header and ran to its end
// ("Method End"); a run that typed and then failed counts as one that typed nothing. Then
// the run ends with one line naming the reason (studio/actions/nothing_typed.h), and status 3:
//   studio: no header typed at line 12: a parameter has no name ('int'): CStringSplitter component failure
// With --stdout or "-", any run that does not give the documented text (nothing typed, a
// write refused, a line that is not one of the document's, a failure after the reading;
// with "-" also a slip in the other arguments, standard input read all the same)
// gives the document as it came to standard output, so that a filter never loses its input.
// A line beyond 32767 is refused before anything starts: the IDE cannot reach it.

#include "studio/cli/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareDocument(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
