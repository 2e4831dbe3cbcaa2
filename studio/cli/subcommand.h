#pragma once
// One subcommand of the command line: it first checks its arguments and everything that
// must hold before the IDE starts (throwing HostError: status 2, nothing done), then runs
// its session and gives the exit status.
//   auto run = prepareDocument(options, {"a.cpp", "--line", "3"});   // reads a.cpp, checks line 3
//   int status = run.session(session, std::cout);

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "studio/session/options.h"
#include "studio/session/session.h"

namespace scrivlet::studio {

// `customize`'s status when the shutdown saved the tags but standard output could not take
// the preview: the tags are as the run left them, unlike a failed write's status 2.
inline constexpr int kSavedButNoPreview = 4;

struct SubcommandRun {
  std::function<int(Session& session, std::ostream& out)> session;
  // Where the IDE cannot even start (the host refuses it, for `reason`): what standard
  // output is still owed, as a filter's input given back, or the language server's answers;
  // empty when nothing is. It must not throw.
  std::function<void(std::ostream& out, const std::string& reason)> unstarted;
  // The IDE's screen (the Output window's lines, its notices) reaches the person another
  // way, as the language server's log: kept off standard error, which editors file as errors.
  bool screenElsewhere = false;
};
using SubcommandPrepare =
    std::function<SubcommandRun(const Options& options, const std::vector<std::string>& args)>;

struct Subcommand {
  std::string_view name;  // its synopsis and what it does are in the help (studio/cli/help.h)
  SubcommandPrepare prepare;
};

}  // namespace scrivlet::studio
