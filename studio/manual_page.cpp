#include "studio/manual_page.h"

namespace scrivlet::studio {
namespace {

// Text as roff prints it: backslashes and minus signs escaped, no line read as a request.
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string upper(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "before the subcommand" as a sentence of the page: "Before the subcommand."
std::string sentence(std::string text) {
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text.back() == '.' ? text : text + ".";
}

}  // namespace

std::string manualPage(const Help& help, std::string_view version, std::string_view date) {
  std::string page = ".\\\" Made from studio's help text (studio/cli/help.txt) at the build; not to be edited.\n";
  page += ".TH STUDIO 1 " + std::string(date) + " \"Scrivlet " + std::string(version) + "\" \"User Commands\"\n.nh\n";
  // NAME: the description up to its first ':', in one line.
  auto name = help.description.substr(0, help.description.find(':'));
  for (auto& c : name) c = c == '\n' ? ' ' : c;
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  page += ".SH NAME\nstudio \\- " + roff(name) + "\n.SH SYNOPSIS\n.nf\n";
  for (const auto& usage : help.usages) {
    const auto rest = usage.substr(usage.find(' ') == std::string::npos ? usage.size() : usage.find(' '));
    page += "\\fBstudio\\fR" + roff(rest) + "\n";
  }
  page += ".fi\n.SH DESCRIPTION\n" + roff(help.description) + "\n";
  for (const auto& section : help.sections) {
    page += ".SH \"" + upper(section.heading) + "\"\n";
    if (!section.note.empty()) page += roff(sentence(section.note)) + "\n";
    for (const auto& item : section.items) {
      page += ".TP\n\\fB" + roff(item.term) + "\\fR\n" + roff(item.text) + "\n";
    }
  }
  if (!help.closing.empty()) page += ".SH \"SEE ALSO\"\n" + roff(help.closing) + "\n";
  return page;
}

}  // namespace scrivlet::studio
