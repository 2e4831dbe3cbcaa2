#pragma once
// studio [options] document FILE|- --line N [--stdout]
// Connects, opens FILE with the caret at the start of line N, runs "Scrivlet", writes the
// document back to FILE (replaced whole, or to standard output with --stdout or when FILE
// is "-", which reads standard input), announces shutdown and disconnects. FILE must be
// readable and N one of its lines before anything starts.
// FILE is rewritten only when the command typed something. Otherwise standard output (with
// --stdout or "-") gets the document as it came, so that a filter never loses its input,
// and the run ends with one line naming the reason from the trace, and status 3:
//   studio: no header typed at line 12: CStringSplitter component failure

#include "studio/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareDocument(const Options& options, const std::vector<std::string>& args);

// Why the command Scrivlet typed nothing, from the Output window's lines of its run (from
// `from` on): the last error's description, else the parser's refusal.
String whyNothingWasTyped(const std::vector<String>& lines, std::size_t from);

}  // namespace scrivlet::studio
