#include "studio/cli/script.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "studio/cli/dialog_script.h"
#include "studio/session/host_error.h"
#include "studio/session/options.h"

namespace scrivlet::studio {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void expectNothing(const std::string& rest, std::string_view verb) {
  if (!rest.empty()) throw HostError(std::string(verb) + " takes nothing, not '" + rest + "'");
}

std::string needed(const std::string& rest, std::string_view verb, std::string_view what) {
  if (rest.empty()) throw HostError(std::string(verb) + " needs " + std::string(what));
  return rest;
}

// "first-time -1 cookie 7": each named value at most once, in any order.
struct NamedValues {
  NamedValues(const std::string& rest, std::string_view verb,
              std::initializer_list<std::string_view> names) {
    const auto words = wordsOf(rest);
    for (std::size_t i = 0; i < words.size(); i += 2) {
      bool known = false;
      for (auto name : names) known = known || words[i] == name;
      if (!known) throw HostError(std::string(verb) + ": unknown '" + words[i] + "'");
      if (i + 1 >= words.size()) throw HostError(std::string(verb) + ": " + words[i] + " needs a value");
      if (!values.emplace(words[i], words[i + 1]).second) {
        throw HostError(std::string(verb) + ": " + words[i] + " twice");
      }
    }
  }
  template <class Int>
  std::optional<Int> get(const std::string& name) const {
    const auto hit = values.find(name);
    if (hit == values.end()) return std::nullopt;
    return static_cast<Int>(parseInteger(hit->second, name, std::numeric_limits<Int>::min(),
                                         std::numeric_limits<Int>::max()));
  }
  std::map<std::string, std::string> values;
};

const ScriptVerb kVerbs[] = {
    {"connect",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       const NamedValues named(rest, "connect", {"first-time", "cookie"});
       const auto firstTime = named.get<std::int16_t>("first-time");
       const auto cookie = named.get<std::int32_t>("cookie");
       return [=](Session& session, std::ostream&) { session.connect(firstTime, cookie); };
     }},
    {"disconnect",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       const auto lastTime = NamedValues(rest, "disconnect", {"last-time"}).get<std::int16_t>("last-time");
       return [=](Session& session, std::ostream&) { session.disconnect(lastTime); };
     }},
    {"open",
     [](const std::string& rest, const ScriptContext& context) -> ScriptAction {
       const auto file = context.file(needed(rest, "open", "a FILE"));
       return [=](Session& session, std::ostream&) { session.open(file); };
     }},
    {"close",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       expectNothing(rest, "close");
       return [](Session& session, std::ostream&) { session.close(); };
     }},
    {"caret",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       const auto line = parseInteger(needed(rest, "caret", "a line number"), "caret", 1, INT64_MAX);
       return [=](Session& session, std::ostream&) { session.caret(line); };
     }},
    {"command",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       const auto name = fromUtf8(needed(rest, "command", "a NAME"));
       return [=](Session& session, std::ostream&) { session.command(name); };
     }},
    {"write",
     [](const std::string& rest, const ScriptContext& context) -> ScriptAction {
       if (rest.empty()) return [](Session& session, std::ostream&) { session.write(); };
       if (rest == "-") return [](Session& session, std::ostream& out) { session.write(out); };
       const auto file = context.file(rest);
       return [=](Session& session, std::ostream&) { session.write(file); };
     }},
    {"build",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       expectNothing(rest, "build");
       return [](Session& session, std::ostream&) { session.build(); };
     }},
    {"shutdown",
     [](const std::string& rest, const ScriptContext&) -> ScriptAction {
       expectNothing(rest, "shutdown");
       return [](Session& session, std::ostream&) { session.shutdown(); };
     }},
    {"dialog", prepareDialogLine},
};

}  // namespace

std::vector<ScriptStep> readScript(const std::string& text, const std::string& name,
                                   const ScriptContext& context) {
  std::vector<ScriptStep> steps;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                            ? text.substr(kByteOrderMark.size())
                            : text);
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    const auto verbEnd = content.find_first_of(kBlanks);
    const auto verb = content.substr(0, verbEnd);
    const auto rest = verbEnd == std::string::npos ? std::string() : trimmed(content.substr(verbEnd));
    try {
      const ScriptVerb* found = nullptr;
      for (const auto& candidate : kVerbs) {
        if (candidate.name == verb) found = &candidate;
      }
      if (!found) throw HostError("unknown action '" + verb + "'");
      steps.push_back({number, found->prepare(rest, context)});
    } catch (const HostError& error) {
      throw HostError(name + ":" + std::to_string(number) + ": " + error.what());
    }
  }
  return steps;
}

}  // namespace scrivlet::studio
