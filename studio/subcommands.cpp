#include "studio/subcommands.h"

#include "scrivlet_version.h"
#include "studio/customize_command.h"
#include "studio/document_command.h"
#include "studio/lsp_command.h"
#include "studio/run_command.h"

namespace scrivlet::studio {
namespace {

// One row per subcommand; a subcommand's prepare function lives in its own file.
const Subcommand kSubcommands[] = {
    {"document", "FILE|- --line N [--stdout]",
     "Runs the command Scrivlet with the caret at the start of line N of FILE: it types a\n"
     "documentation header above the method there. FILE is then replaced by the document\n"
     "(with --stdout, or when FILE is - for standard input, it goes to standard output).\n"
     "When nothing was typed, FILE is not rewritten and the reason is shown (status 3).\n"
     "To standard output a run that fails for any reason gives the document as it came.\n",
     prepareDocument},
    {"customize", "[--set NAME=VALUE]... [--cancel | --close | --interactive]",
     "Runs the command CustomizeDoc: in its dialog, types each VALUE over the tag NAME's\n"
     "value, prints the preview and closes the dialog with OK, Cancel or the close box\n"
     "(--interactive: leaves it to you). The tags are saved at the IDE's shutdown.\n",
     prepareCustomize},
    {"run", "SCRIPT",
     "Carries out the session script SCRIPT, one IDE action a line (connect, open FILE,\n"
     "caret N, command NAME, write [FILE|-], dialog ACTION, shutdown, disconnect, ...).\n",
     prepareRun},
    {"lsp", "[--stdio]",
     "Serves the Language Server Protocol on standard input and output: an editor's code\n"
     "action \"Document method (Scrivlet)\" runs the command Scrivlet on its line, and the\n"
     "header comes back as an edit. The status is 0 after shutdown and exit, else 1.\n",
     prepareLsp},
};

constexpr std::string_view kOptions =
    "options: --drive-c DIR  --ide-path WINPATH  --cookie N  --first-time N  -q|--quiet\n"
    "  (also after the subcommand, up to a --)\n"
    "exit status: 0 done; 1 the add-in returned a failure; 2 a usage error, an unreadable\n"
    "  FILE or a failed write (FILE is left as it was); 3 document typed nothing\n";

std::string usageLine(const Subcommand& subcommand) {
  return "studio [options] " + std::string(subcommand.name) + " " + std::string(subcommand.synopsis) + "\n";
}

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
    text += usageLine(subcommand);
  }
  text += "       studio --help | -h | --version\n";
  text += "       studio SUBCOMMAND --help\n";
  return text + std::string(kOptions);
}

std::string usageText(const Subcommand& subcommand) {
  return "usage: " + usageLine(subcommand) + std::string(subcommand.summary) + std::string(kOptions);
}

std::string versionText() {
  return std::string("studio ") + SCRIVLET_VERSION_TEXT + " (Scrivlet " + SCRIVLET_VERSION_DOTTED + ")\n";
}

}  // namespace scrivlet::studio
