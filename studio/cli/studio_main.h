#pragma once
// The stand-in IDE's command line, the same for every host; a host's main() gives it the
// binding it reaches the add-in through.
//   return studioMain(args, [](const Options& o) { wire(o); return std::make_unique<DirectBinding>(); },
//                     std::cout, std::cerr);
// Exit status: 0 when every call into the add-in succeeded, 1 when the add-in returned a
// failure, 2 for a usage error or what the IDE itself could not do (nothing is started
// when the arguments do not fit; a write that failed, standard output's included), 3 when
// `document` typed nothing, 4 when `customize` saved the tags but could not print the preview. --help, -h (also after a subcommand) and --version answer on
// `out` with 0. Messages about the user's input are printable (platform/standin_ide/printable.h).

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "studio/session/addin_binding.h"
#include "studio/session/options.h"

namespace scrivlet::studio {

// Called once the arguments are checked: sets up the platform for `options` and makes the
// binding.
using BindingFactory = std::function<std::unique_ptr<AddinBinding>(const Options& options)>;

int studioMain(const std::vector<std::string>& args, const BindingFactory& makeBinding,
               std::ostream& out, std::ostream& err);

}  // namespace scrivlet::studio
