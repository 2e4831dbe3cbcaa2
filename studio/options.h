#pragma once
// The options shared by every subcommand: in front of the subcommand's name, or among its
// arguments up to a "--", as command-line tools of this kind take them.
//   studio --drive-c /tmp/c --cookie 40000 document a.cpp --line 3 -q
//   parseCommandLine(args) gives driveC "/tmp/c", cookie 40000, quiet, subcommand "document"
//   and arguments {"a.cpp", "--line", "3"}
//   studio document -- -q.cpp --line 3      arguments {"--", "-q.cpp", "--line", "3"}: after
//                                           "--" nothing is an option (the subcommand sees it)
//   studio --version          parseCommandLine(args).options.asked == Asked::Version

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace scrivlet::studio {

inline constexpr StringView kDefaultIdePath =
    u"C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98\\Bin";
inline constexpr std::int32_t kDefaultCookie = 1;

// What the command line asks for instead of a session: --help or -h, --version.
enum class Asked { Session, Help, Version };

struct Options {
  std::filesystem::path driveC;   // --drive-c, else $SCRIVLET_DRIVE_C, else ~/.scrivlet/drive_c
  String idePath{kDefaultIdePath};  // --ide-path, a folder on drive C
  std::int32_t cookie = kDefaultCookie;   // --cookie
  std::optional<std::int16_t> firstTime;  // --first-time: instead of what the installation says
  bool quiet = false;                     // -q, --quiet: no Output window on the screen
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

// A decimal integer, optionally signed, within [min, max]; HostError naming `what` otherwise.
//   parseInteger("-1", "--first-time", INT16_MIN, INT16_MAX) == -1
//   parseInteger("3x", "--line", 1, 10) throws
std::int64_t parseInteger(const std::string& text, const std::string& what, std::int64_t min,
                          std::int64_t max);

}  // namespace scrivlet::studio
