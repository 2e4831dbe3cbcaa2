#include "studio/cli/subcommands.h"

#include "scrivlet_commit.h"
#include "scrivlet_version.h"
#include "studio/cli/help.h"
#include "studio/cli/customize_command.h"
#include "studio/cli/document_command.h"
#include "studio/cli/lsp_command.h"
#include "studio/cli/run_command.h"

namespace scrivlet::studio {
namespace {

// One row per subcommand; a subcommand's prepare function lives in its own file, its help
// in studio/cli/help.txt.
const Subcommand kSubcommands[] = {
    {"document", prepareDocument},
    {"customize", prepareCustomize},
    {"run", prepareRun},
    {"lsp", prepareLsp},
};

}  // namespace

const Subcommand* findSubcommand(std::string_view name) {
  for (const auto& subcommand : kSubcommands) {
    if (subcommand.name == name) return &subcommand;
  }
  return nullptr;
}

std::string usageText() { return std::string(helpText()); }

std::string usageText(const Subcommand& subcommand) {
  return subcommandHelp(subcommand.name).value_or(usageText());
}

std::string versionText() {
  std::string commit = SCRIVLET_COMMIT;
  if (!commit.empty()) commit = " (commit " + commit + ")";
  return "studio (Scrivlet) " SCRIVLET_VERSION + commit + "\n"
         "Copyright (C) " SCRIVLET_COPYRIGHT_YEARS " the Scrivlet developers.\n"
         "License MIT <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace scrivlet::studio
