#include "studio/studio_main.h"

#include <algorithm>
#include <exception>
#include <new>

#include "studio/host_error.h"
#include "studio/printable.h"
#include "studio/session.h"
#include "studio/subcommands.h"

namespace scrivlet::studio {
namespace {

bool asksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

// What the command line asks instead of a session, on standard output.
int answer(const std::string& text, std::ostream& out, std::ostream& err) {
  out << text << std::flush;
  if (out) return 0;
  err << "studio: cannot write to standard output\n" << std::flush;
  return 2;
}

// Memory that ran out, before the session or in it: nothing more is written.
int outOfMemory(std::ostream& err) {
  err << "studio: out of memory\n" << std::flush;
  return 2;
}

}  // namespace

int studioMain(const std::vector<std::string>& args, const BindingFactory& makeBinding,
               std::ostream& out, std::ostream& err) {
  SubcommandRun run;
  Options options;
  try {
    std::size_t next = 0;
    options = parseOptions(args, next);
    if (options.asked == Asked::Help) return answer(usageText(), out, err);
    if (options.asked == Asked::Version) return answer(versionText(), out, err);
    if (next >= args.size()) throw UsageError("no subcommand");
    const auto* subcommand = findSubcommand(args[next]);
    if (!subcommand) throw UsageError("unknown subcommand '" + args[next] + "'");
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end());
    if (asksForHelp(rest)) return answer(usageText(*subcommand), out, err);
    run = subcommand->prepare(options, rest);
  } catch (const UsageError& error) {
    err << "studio: " << printable(error.what()) << '\n' << usageText() << std::flush;
    return 2;
  } catch (const HostError& error) {
    err << "studio: " << printable(error.what()) << '\n' << std::flush;
    return 2;
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  }
  try {
    const auto binding = makeBinding(options);
    Session session(options, *binding, err);
    const int status = run(session, out);
    out.flush();
    if (!out) throw HostError("cannot write to standard output");
    return status;
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  } catch (const std::exception& error) {
    err << "studio: " << printable(error.what()) << '\n' << std::flush;
    return 2;
  }
}

}  // namespace scrivlet::studio
