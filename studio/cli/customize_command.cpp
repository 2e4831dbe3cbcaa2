/*
 * Turns the arguments of the customize subcommand into a run that edits tags in the dialog and
 * then saves them. The arguments are checked first, so a slip in them throws before the returned
 * function exists. That function connects, lets customizeTags drive the dialog, and shuts down and
 * disconnects before it judges the outcome, so a problem reported by the dialog still gets an
 * orderly end.
 */
#include "studio/cli/customize_command.h"

#include <optional>

#include "platform/standin_ide/dialog_user.h"
#include "studio/actions/customize_tags.h"
#include "studio/session/dialog_driver.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

using standin::DialogAction;
using Kind = DialogAction::Kind;

TagSetting parseSetting(const std::string& text) {
  // Splits at the first '=', so "Param=a=b" gives the name "Param" and the value "a=b", and
  // "Param=" gives an empty value.
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("customize: --set needs NAME=VALUE, not '" + text + "'");
  }
  return {fromUtf8(text.substr(0, equals)), fromUtf8(text.substr(equals + 1))};
}

}  // namespace

SubcommandRun prepareCustomize(const Options& options, const std::vector<std::string>& args) {
  std::vector<TagSetting> settings;
  std::optional<std::string> closingOption;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (isOptionNamed(args[i], "--set")) {
      const auto setting = optionValue(args, i);
      if (!setting) throw UsageError("customize: --set needs NAME=VALUE");
      settings.push_back(parseSetting(*setting));
    } else if (args[i] == "--cancel" || args[i] == "--close" || args[i] == "--interactive") {
      // A repeated option counts as a conflict too: a second --cancel is refused just like
      // --cancel with --close.
      if (closingOption) throw UsageError("customize: " + *closingOption + " and " + args[i] + " both");
      closingOption = args[i];
    } else if (args[i] != "--" || i + 1 != args.size()) {
      throw UsageError("customize: unknown argument '" + args[i] + "'");
    }
  }
  const Kind closing = !closingOption                      ? Kind::ClickOK
                       : *closingOption == "--cancel"      ? Kind::ClickCancel
                       : *closingOption == "--interactive" ? Kind::Wait
                                                           : Kind::ClickCloseBox;
  if (closing == Kind::Wait) expectPersonAtScreen("customize --interactive");

  // Runs after this function has returned, so it holds copies and no references to the arguments.
  return {[settings, closing, quiet = options.quiet](Session& session, std::ostream& out) {
    std::optional<std::string> problem;
    if (session.connect()) problem = customizeTags(session, settings, closing, out).problem;
    // A failed flush is only noted here, since throwing now would skip the shutdown that saves the
    // tags.
    const bool previewLost = !out.flush();
    session.shutdown();
    session.disconnect();
    if (problem) throw HostError("customize: " + *problem);
    if (session.status() != 0) return session.status();
    // The person must not think the edit lost: the tags were saved all the same.
    if (previewLost) {
      session.report("cannot write the preview to standard output; the tags were saved");
      return kSavedButNoPreview;
    }
    // A failed save fails the shutdown: the session's status says so, and this is not said.
    if (!quiet) session.report("customize: the tags are saved");
    return 0;
  }, {}};
}

}  // namespace scrivlet::studio
