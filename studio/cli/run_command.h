#pragma once
// studio [options] run SCRIPT
// Reads the whole session script (studio/cli/script.h) before anything starts, then carries
// out its lines in order. A failure the add-in returns is reported with the line and the
// script goes on (status 1 at the end); a line the IDE cannot carry out ends the run with
// "SCRIPT:LINE: ..." and status 2.

#include "studio/cli/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareRun(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
