#pragma once
// studio [options] lsp [--stdio]
// Serves the Language Server Protocol on standard input and output (studio/lsp/
// language_server.h) until the client says exit or standard input ends: the editor is
// the IDE. The exit status is the protocol's: 0 when shutdown came before the end, else 1;
// 128 and the signal's number when a signal ended it (the tags saved and the add-in
// disconnected first, as on shutdown and exit).

#include <functional>
#include <memory>
#include <streambuf>

#include "studio/cli/subcommand.h"

namespace scrivlet::studio {

// The server's input as the host wires it: the stream, whose reading ends once a signal
// that ends the process has come, and that signal's number (0 before). Opened as the
// server starts, closed as it ends; unset, standard input, which no signal ends.
struct ServerInput {
  std::shared_ptr<std::streambuf> stream;
  std::function<int()> endingSignal;
};
void setServerInput(std::function<ServerInput()> open);

SubcommandRun prepareLsp(const Options& options, const std::vector<std::string>& args);

}  // namespace scrivlet::studio
