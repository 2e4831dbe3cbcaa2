#pragma once
// The options shared by every subcommand: in front of the subcommand's name, or among its
// arguments up to a "--", as command-line tools of this kind take them.
//   studio --drive-c /tmp/c --cookie 40000 document a.cpp --line 3 -q
//   parseCommandLine(args) gives driveC "/tmp/c", cookie 40000, quiet, subcommand "document"
//   and arguments {"a.cpp", "--line", "3"}
//   studio document -- -q.cpp --line 3      arguments {"--", "-q.cpp", "--line", "3"}: after
//                                           "--" nothing is an option (the subcommand sees it)
//   studio --version          parseCommandLine(args).options.asked == Asked::Version
//   studio --cookie=7 run s   an option's value may follow its name after "="

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace scrivlet::studio {

inline constexpr StringView kDefaultIdePath =
    u"C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98\\Bin";
inline constexpr std::int32_t kDefaultCookie = 1;

// What the command line asks for instead of a session: --help or -h, --version.
enum class Asked { Session, Help, Version };

struct Options {
  std::filesystem::path driveC;   // --drive-c, else standin::defaultDriveC()
  bool earlierDriveC = false;     // the default drive C is still where earlier versions kept it
  String idePath{kDefaultIdePath};  // --ide-path, a folder on drive C
  std::int32_t cookie = kDefaultCookie;   // --cookie
  std::optional<std::int16_t> firstTime;  // --first-time: instead of what the installation says
  bool quiet = false;                     // -q, --quiet: no Output window on the screen
  // --parser exact|heuristic: the reader of the declaration for this run, over the tag
  // file's setting; the host hands it to the add-in as SCRIVLET_PARSER.
  std::optional<std::string> parser;
  Asked asked = Asked::Session;           // the options after --help or --version are not read
};

struct CommandLine {
  Options options;
  std::string subcommand;               // empty when none was given
  std::vector<std::string> arguments;   // the subcommand's, without the shared options
};

// Throws HostError for an unknown option in front of the subcommand ("-" is none), a missing
// or malformed value. An argument of the subcommand that is no shared option is left to it.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Whether arg is the option NAME that takes a value, alone or with the value after "=".
//   isOptionNamed("--line", "--line") and isOptionNamed("--line=6", "--line"), not
//   isOptionNamed("--lines", "--line")
bool isOptionNamed(std::string_view arg, std::string_view name);
// The value of the option at args[next] (one that isOptionNamed): what follows its "=",
// else the next argument, next then moved to it; none when it stands last without "=".
//   args {"--line=6"}, next 0: "6", next stays 0      args {"--line", "6"}: "6", next 1
std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& next);

// A decimal integer, optionally signed, within [min, max]; HostError naming `what` otherwise.
//   parseInteger("-1", "--first-time", INT16_MIN, INT16_MAX) == -1
//   parseInteger("3x", "--line", 1, 10) throws
std::int64_t parseInteger(const std::string& text, const std::string& what, std::int64_t min,
                          std::int64_t max);

}  // namespace scrivlet::studio
