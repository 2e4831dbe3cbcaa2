/*
 * Parses the help text into its parts and cuts one subcommand's help out of it. readHelp walks the
 * text once, line by line, and tells the parts apart by blank lines and indentation alone. Each
 * section remembers its offset in the text, which lets subcommandHelp append the later sections
 * verbatim instead of rebuilding them from the parsed items.
 */
#include "studio/cli/help.h"

#include "studio_help_text.h"

namespace scrivlet::studio {
namespace {

std::size_t indentOf(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void append(std::string& text, std::string_view line) {
  if (!text.empty()) text += '\n';
  text += line;
}

// "Options (before ...):" gives the heading "Options" and the note "before ...".
HelpSection sectionOf(std::string heading, std::size_t offset) {
  // The heading must not be empty; readHelp passes one only after seeing its closing ':'.
  heading.pop_back();  // its ':'
  for (auto& c : heading) c = c == '\n' ? ' ' : c;
  HelpSection section;
  section.offset = offset;
  const auto open = heading.find(" (");
  if (open != std::string::npos && heading.back() == ')') {
    // For "Options (before x)" the " (" is at 7 of 18 characters, so the note is the 8 characters
    // from 9 on: "before x".
    section.note = heading.substr(open + 2, heading.size() - open - 3);
    heading.resize(open);
  }
  section.heading = heading;
  return section;
}

}  // namespace

std::string_view helpText() { return kStudioHelpText; }

Help readHelp(std::string_view text) {
  Help help;
  enum class Part { Synopsis, Sections } part = Part::Synopsis;
  std::string margin;        // lines at the margin since the last blank line
  std::size_t marginAt = 0;  // where they start
  bool blankBefore = false;
  for (std::size_t at = 0; at < text.size();) {
    auto end = text.find('\n', at);
    // A last line without a line break ends at the text's end; at then moves past it and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    const auto line = text.substr(at, end - at);
    const auto indent = indentOf(line);
    if (line.empty()) {
      part = Part::Sections;
      blankBefore = true;
    } else if (part == Part::Synopsis) {
      // Both prefixes are seven characters long, hence the one substr(7).
      if (line.rfind("Usage: ", 0) == 0 || line.rfind("  or:  ", 0) == 0) {
        help.usages.emplace_back(trimmed(line.substr(7)));
      } else {
        append(help.description, line);
      }
    } else if (indent == 0) {
      // A blank line starts a new paragraph at the margin, so earlier prose does not become part
      // of a heading.
      if (blankBefore) {
        margin.clear();
        marginAt = at;
      }
      append(margin, line);
      if (line.back() == ':') {
        help.sections.push_back(sectionOf(margin, marginAt));
        margin.clear();
      }
      blankBefore = false;
    } else if (!help.sections.empty()) {
      auto& items = help.sections.back().items;
      // The search starts behind the indentation, whose own blanks would otherwise count as the
      // gap. In "  -q, --quiet    keep" it finds 13, giving "-q, --quiet" and "keep".
      const auto gap = line.find("  ", indent);
      if (indent < 8) {
        items.push_back({std::string(trimmed(line.substr(0, gap))), ""});
        if (gap != std::string_view::npos) items.back().text = trimmed(line.substr(gap));
      } else if (!items.empty()) {
        append(items.back().text, trimmed(line));
      }
      blankBefore = false;
    }
    at = end + 1;
  }
  // A heading empties margin, so what remains is the last paragraph at the margin that no heading
  // took.
  help.closing = margin;
  return help;
}

std::optional<std::string> subcommandHelp(std::string_view name) {
  const auto text = helpText();
  const auto help = readHelp(text);
  for (std::size_t s = 0; s < help.sections.size(); ++s) {
    if (help.sections[s].heading != "Subcommands") continue;
    for (const auto& item : help.sections[s].items) {
      // Only the term's first word is compared: "run" matches "run SCRIPT".
      if (item.term.substr(0, item.term.find(' ')) != name) continue;
      std::string answer = "Usage: studio [OPTION]... " + item.term + "\n" + item.text + "\n";
      if (s + 1 < help.sections.size()) answer += "\n" + std::string(text.substr(help.sections[s + 1].offset));
      return answer;
    }
  }
  return std::nullopt;
}

}  // namespace scrivlet::studio
