#pragma once
// studio [options] document FILE --line N [--stdout]
// Connects, opens FILE with the caret at the start of line N, runs "Scrivlet", writes the
// document back to FILE (or to standard output), announces shutdown and disconnects. The
// document is written only when the command succeeded. FILE must be readable and N one
// of its lines before anything starts.

#include "studio/subcommands.h"

namespace scrivlet::studio {

SubcommandRun prepareDocument(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
