#pragma once
// The command line's subcommands (studio/subcommand.h), found by name, and their usage.
//   const Subcommand* s = findSubcommand("document");
//   auto run = s->prepare(options, {"a.cpp", "--line", "3"});   // reads a.cpp, checks line 3
//   int status = run(session, std::cout);

#include <string>
#include <string_view>

#include "studio/subcommand.h"

namespace scrivlet::studio {

// nullptr for a name that is no subcommand.
const Subcommand* findSubcommand(std::string_view name);
// "usage: studio [options] document FILE|- --line N [--stdout]", the other subcommands,
// the options and the exit statuses.
std::string usageText();
// One subcommand's usage, what it does, the options and the exit statuses.
std::string usageText(const Subcommand& subcommand);
// "studio 1.00 (Scrivlet 1.0.0.0)": the version of the DLL's version block.
std::string versionText();

}  // namespace scrivlet::studio
