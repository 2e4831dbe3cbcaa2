#include "studio/session/options.h"

#include <charconv>

#include "core/error.h"
#include "platform/standin_ide/drive_c.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

std::string valueOf(const std::vector<std::string>& args, std::size_t& next) {
  const auto& option = args[next];
  auto value = optionValue(args, next);
  if (!value) throw UsageError(option + " needs a value");
  return *value;
}

}  // namespace

bool isOptionNamed(std::string_view arg, std::string_view name) {
  return arg.substr(0, name.size()) == name && (arg.size() == name.size() || arg[name.size()] == '=');
}

std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& next) {
  const auto& option = args[next];
  if (const auto equals = option.find('='); equals != std::string::npos) return option.substr(equals + 1);
  if (next + 1 >= args.size()) return std::nullopt;
  return args[++next];
}

std::int64_t parseInteger(const std::string& text, const std::string& what, std::int64_t min,
                          std::int64_t max) {
  const auto* first = text.data();
  const auto* last = text.data() + text.size();
  if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(first, last, value);
  if (text.empty() || failure == std::errc::invalid_argument || end != last) {
    throw HostError(what + ": not a number: '" + text + "'");
  }
  if (failure == std::errc::result_out_of_range || value < min || value > max) {
    throw HostError(what + ": " + text + " is not within " + std::to_string(min) + " to " +
                    std::to_string(max));
  }
  return value;
}

namespace {

// Reads the shared option at args[next] and its value; false when args[next] is none.
bool readOption(const std::vector<std::string>& args, std::size_t& next, Options& options,
                std::optional<std::filesystem::path>& driveC) {
  const auto& option = args[next];
  if (isOptionNamed(option, "--drive-c")) {
    driveC = std::filesystem::u8path(valueOf(args, next));
  } else if (isOptionNamed(option, "--ide-path")) {
    options.idePath = fromUtf8(valueOf(args, next));
  } else if (isOptionNamed(option, "--cookie")) {
    options.cookie = static_cast<std::int32_t>(
        parseInteger(valueOf(args, next), "--cookie", INT32_MIN, INT32_MAX));
  } else if (isOptionNamed(option, "--first-time")) {
    options.firstTime = static_cast<std::int16_t>(
        parseInteger(valueOf(args, next), "--first-time", INT16_MIN, INT16_MAX));
  } else if (isOptionNamed(option, "--parser")) {
    const auto value = valueOf(args, next);
    if (value != "exact" && value != "heuristic") {
      throw UsageError("--parser: not 'exact' or 'heuristic': '" + value + "'");
    }
    options.parser = value;
  } else if (option == "-q" || option == "--quiet") {
    options.quiet = true;
  } else {
    return false;
  }
  return true;
}

bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  auto& options = line.options;
  std::optional<std::filesystem::path> driveC;
  std::size_t next = 0;
  bool ended = false;  // by "--": the subcommand's arguments hold no shared option
  for (; next < args.size() && isOption(args[next]); ++next) {
    const auto& option = args[next];
    if (option == "--help" || option == "-h" || option == "--version") {
      options.asked = option == "--version" ? Asked::Version : Asked::Help;
      return line;
    }
    if (option == "--") {
      ended = true;
      ++next;
      break;
    }
    if (!readOption(args, next, options, driveC)) throw UsageError("unknown option '" + option + "'");
  }
  if (next < args.size()) line.subcommand = args[next++];
  for (; next < args.size(); ++next) {
    ended = ended || args[next] == "--";
    if (ended || !readOption(args, next, options, driveC)) line.arguments.push_back(args[next]);
  }
  if (!driveC) {
    if (const auto byDefault = standin::defaultDriveC()) {
      driveC = byDefault->root;
      options.earlierDriveC = byDefault->earlier;
    }
  }
  if (!driveC) throw UsageError("no home folder for drive C: give --drive-c DIR or set SCRIVLET_DRIVE_C");
  options.driveC = *driveC;
  if (options.driveC.empty()) throw UsageError("--drive-c: the folder name is empty");
  try {
    standin::DriveC(options.driveC).hostPath(options.idePath);
  } catch (const Error&) {
    throw UsageError("--ide-path: not a folder on drive C: " + toUtf8(options.idePath));
  }
  return line;
}

}  // namespace scrivlet::studio
