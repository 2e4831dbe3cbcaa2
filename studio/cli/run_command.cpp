#include "studio/cli/run_command.h"

#include <filesystem>

#include "studio/cli/dialog_script.h"
#include "studio/session/host_error.h"
#include "studio/cli/script.h"

namespace scrivlet::studio {

SubcommandRun prepareRun(const Options&, const std::vector<std::string>& given) {
  const bool ended = !given.empty() && given[0] == "--";
  const std::vector<std::string> args(given.begin() + (ended ? 1 : 0), given.end());
  if (args.size() != 1 || (!ended && args[0].rfind("--", 0) == 0)) throw UsageError("run: give one SCRIPT");
  const auto script = std::filesystem::u8path(args[0]);
  const auto steps = readScript(readFile(script), args[0], {script.parent_path()});

  return {[steps, name = args[0]](Session& session, std::ostream& out) {
    std::size_t next = 0;
    const auto runNext = [&] {
      const auto& step = steps[next++];
      const auto where = name + ":" + std::to_string(step.line) + ": ";
      session.setWhere(where);
      try {
        step.action(session, out);
      } catch (const HostError& error) {
        throw HostError(where + error.what());
      }
    };
    // The dialog lines after a command that opens the dialog run inside it.
    const ScriptDialogs dialogs(steps, next, runNext, name);
    while (next < steps.size()) runNext();
    return session.status();
  }, {}};
}

}  // namespace scrivlet::studio
