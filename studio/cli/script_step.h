#pragma once
// A line of a session script (studio/cli/script.h) once read: the action it stands for, and how
// each verb reads its words into one.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "studio/session/host_error.h"
#include "studio/session/session.h"

namespace scrivlet::studio {

using ScriptAction = std::function<void(Session& session, std::ostream& out)>;

struct ScriptStep {
  std::size_t line;  // 1-based line of the script
  ScriptAction action;
};

// What a verb's words are read against.
struct ScriptContext {
  std::filesystem::path folder;  // the script's folder
  // A name from the script: as it is when absolute, else in the script's folder. A control
  // character (a NUL would end the name early) is refused: HostError.
  std::filesystem::path file(const std::string& name) const {
    for (const unsigned char c : name) {
      if (c < 0x20 || c == 0x7F) throw HostError("a file name holds a control character");
    }
    const auto path = std::filesystem::u8path(name);
    return path.is_absolute() ? path : folder / path;
  }
};

struct ScriptVerb {
  std::string_view name;
  // Checks the rest of the line (HostError when it does not fit) and gives the action.
  std::function<ScriptAction(const std::string& rest, const ScriptContext& context)> prepare;
};

}  // namespace scrivlet::studio
