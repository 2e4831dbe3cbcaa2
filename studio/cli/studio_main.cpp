#include "studio/cli/studio_main.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "platform/standin_ide/drive_c.h"
#include "platform/standin_ide/printable.h"
#include "studio/session/host_error.h"
#include "studio/session/session.h"
#include "studio/cli/subcommand.h"
#include "studio/cli/subcommands.h"

namespace scrivlet::studio {
namespace {

bool asksForHelp(const std::vector<std::string>& args) {
  const auto ended = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), ended,
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

// What the command line asks instead of a session, on standard output.
int answer(const std::string& text, std::ostream& out, std::ostream& err) {
  out << text << std::flush;
  if (out) return 0;
  err << "studio: cannot write to standard output\n" << std::flush;
  return 2;
}

// Memory that ran out, before the session or in it, or a text too long for the host's
// strings: nothing more is written.
int outOfMemory(std::ostream& err) {
  err << "studio: out of memory\n" << std::flush;
  return 2;
}

}  // namespace

int studioMain(const std::vector<std::string>& args, const BindingFactory& makeBinding,
               std::ostream& out, std::ostream& err) {
  SubcommandRun run;
  Options options;
  const Subcommand* subcommand = nullptr;
  try {
    const auto line = parseCommandLine(args);
    options = line.options;
    if (options.asked == Asked::Help) return answer(usageText(), out, err);
    if (options.asked == Asked::Version) return answer(versionText(), out, err);
    if (line.subcommand.empty()) throw UsageError("no subcommand");
    subcommand = findSubcommand(line.subcommand);
    if (!subcommand) throw UsageError("unknown subcommand '" + line.subcommand + "'");
    if (asksForHelp(line.arguments)) return answer(usageText(*subcommand), out, err);
    run = subcommand->prepare(options, line.arguments);
  } catch (const UsageError& error) {
    const std::string help = subcommand ? "studio " + std::string(subcommand->name) + " --help" : "studio --help";
    err << "studio: " << standin::printable(error.what()) << "; see '" << help << "'\n" << std::flush;
    return 2;
  } catch (const FilterError& error) {
    error.giveBack(out);
    out.flush();
    err << "studio: " << standin::printable(error.what()) << '\n' << std::flush;
    return 2;
  } catch (const HostError& error) {
    err << "studio: " << standin::printable(error.what()) << '\n' << std::flush;
    return 2;
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  } catch (const std::length_error&) {
    return outOfMemory(err);
  }
  if (options.earlierDriveC) {
    if (const auto notice = standin::firstNoticeOfEarlierDriveC(options.driveC)) err << "studio: " << *notice << std::flush;
  }
  try {
    std::unique_ptr<AddinBinding> binding;
    try {
      binding = makeBinding(options);
    } catch (const std::exception& error) {
      if (run.unstarted) run.unstarted(out, error.what());
      throw;
    } catch (...) {
      if (run.unstarted) run.unstarted(out, "the add-in could not be made");
      throw;
    }
    Options sessionOptions = options;
    if (run.screenElsewhere) sessionOptions.quiet = true;
    Session session(sessionOptions, *binding, err);
    const int status = run.session(session, out);
    out.flush();
    if (!out && status != kSavedButNoPreview) throw HostError("cannot write to standard output");
    return status;
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  } catch (const std::length_error&) {
    return outOfMemory(err);
  } catch (const std::exception& error) {
    err << "studio: " << standin::printable(error.what()) << '\n' << std::flush;
    return 2;
  }
}

}  // namespace scrivlet::studio
