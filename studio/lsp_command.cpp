#include "studio/lsp_command.h"

#include <iostream>

#include "studio/host_error.h"
#include "studio/lsp/language_server.h"

namespace scrivlet::studio {

SubcommandRun prepareLsp(const Options& options, const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    // Standard input and output are the only channel; clients that name it are welcome.
    if (arg != "--stdio") throw UsageError("lsp: unknown argument '" + arg + "'");
  }
  return {[quiet = options.quiet](Session& session, std::ostream& out) {
    lsp::LanguageServer server(session, *std::cin.rdbuf(), out, quiet);
    return server.serve();
  }, {}};
}

}  // namespace scrivlet::studio
