#include "studio/studio_main.h"

#include <exception>

#include "studio/host_error.h"
#include "studio/session.h"
#include "studio/subcommands.h"

namespace scrivlet::studio {

int studioMain(const std::vector<std::string>& args, const BindingFactory& makeBinding,
               std::ostream& out, std::ostream& err) {
  SubcommandRun run;
  Options options;
  try {
    std::size_t next = 0;
    options = parseOptions(args, next);
    if (next >= args.size()) throw UsageError("no subcommand");
    const auto* subcommand = findSubcommand(args[next]);
    if (!subcommand) throw UsageError("unknown subcommand '" + args[next] + "'");
    run = subcommand->prepare(options, {args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end()});
  } catch (const UsageError& error) {
    err << "studio: " << error.what() << '\n' << usageText() << std::flush;
    return 2;
  } catch (const HostError& error) {
    err << "studio: " << error.what() << '\n' << std::flush;
    return 2;
  }
  try {
    const auto binding = makeBinding(options);
    Session session(options, *binding, err);
    return run(session, out);
  } catch (const std::exception& error) {
    err << "studio: " << error.what() << '\n' << std::flush;
    return 2;
  }
}

}  // namespace scrivlet::studio
