#pragma once
// studio [options] lsp [--stdio]
// Serves the Language Server Protocol on standard input and output (studio/lsp/
// language_server.h) until the client says exit or standard input ends: the editor is
// the IDE. The exit status is the protocol's: 0 when shutdown came before the end, else 1.

#include "studio/subcommand.h"

namespace scrivlet::studio {

SubcommandRun prepareLsp(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
