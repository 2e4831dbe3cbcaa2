#include "studio/cli/lsp_command.h"

#include <iostream>
#include <utility>

#include "studio/session/host_error.h"
#include "studio/lsp/language_server.h"

namespace scrivlet::studio {
namespace {

std::function<ServerInput()>& serverInput() {
  static std::function<ServerInput()> open;
  return open;
}

}  // namespace

void setServerInput(std::function<ServerInput()> open) { serverInput() = std::move(open); }

SubcommandRun prepareLsp(const Options& options, const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    // Standard input and output are the only channel; clients that name it are welcome.
    if (arg != "--stdio") throw UsageError("lsp: unknown argument '" + arg + "'");
  }
  return {[quiet = options.quiet](Session& session, std::ostream& out) {
    if (!serverInput()) {
      lsp::StreamTransport transport(*std::cin.rdbuf(), out);
      return lsp::LanguageServer(session, transport, quiet).serve();
    }
    const auto input = serverInput()();
    lsp::StreamTransport transport(*input.stream, out, input.endingSignal);
    return lsp::LanguageServer(session, transport, quiet).serve();
  },
  // The editor hears why there is no add-in, rather than of a server that just quit.
  [](std::ostream& out, const std::string& reason) {
    if (!serverInput()) {
      lsp::StreamTransport transport(*std::cin.rdbuf(), out);
      return lsp::serveWithoutAddin(transport, reason);
    }
    const auto input = serverInput()();
    lsp::StreamTransport transport(*input.stream, out);
    lsp::serveWithoutAddin(transport, reason);
  },
  true};
}

}  // namespace scrivlet::studio
