#include "studio/subcommands.h"

#include "studio/customize_command.h"
#include "studio/document_command.h"
#include "studio/run_command.h"

namespace scrivlet::studio {
namespace {

// One row per subcommand; a subcommand's prepare function lives in its own file.
const Subcommand kSubcommands[] = {
    {"document", "FILE --line N [--stdout]", prepareDocument},
    {"customize", "[--set NAME=VALUE]... [--cancel | --close | --interactive]", prepareCustomize},
    {"run", "SCRIPT", prepareRun},
};

}  // namespace

const Subcommand* findSubcommand(std::string_view name) {
  for (const auto& subcommand : kSubcommands) {
    if (subcommand.name == name) return &subcommand;
  }
  return nullptr;
}

std::string usageText() {
  std::string text;
  for (const auto& subcommand : kSubcommands) {
    text += text.empty() ? "usage: " : "       ";
    text += "studio [options] ";
    text += subcommand.name;
    text += ' ';
    text += subcommand.synopsis;
    text += '\n';
  }
  text += "options: --drive-c DIR  --ide-path WINPATH  --cookie N  --first-time N\n";
  return text;
}

}  // namespace scrivlet::studio
