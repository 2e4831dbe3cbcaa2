#pragma once
// The command line's subcommands (studio/cli/subcommand.h), found by name, and their usage.
//   const Subcommand* s = findSubcommand("document");
//   auto run = s->prepare(options, {"a.cpp", "--line", "3"});   // reads a.cpp, checks line 3
//   int status = run(session, std::cout);

#include <string>
#include <string_view>

#include "studio/cli/subcommand.h"

namespace scrivlet::studio {

// nullptr for a name that is no subcommand.
const Subcommand* findSubcommand(std::string_view name);
// What --help prints (studio/cli/help.h).
std::string usageText();
// What SUBCOMMAND --help prints: its synopsis, what it does, the options and the rest.
std::string usageText(const Subcommand& subcommand);
// "studio (Scrivlet) 1.1.0 (commit 7b365e6a1b2c)", the copyright and the licence, as GNU
// tools give them; the commit where the tree was a git checkout.
std::string versionText();

}  // namespace scrivlet::studio
