#pragma once
// studio's help: the text of studio/cli/help.txt, built in, which --help prints and from which
// the manual page studio(1) is made (studio/manual_page.h), so that the two never differ.
// Its lines read as:
//   "Usage: studio ..." and "  or:  studio ..."    the synopsis, then the description, up
//                                                  to the first blank line
//   "Options (...):"                               a section's heading: a line at the margin
//                                                  (the last of those after a blank line)
//                                                  that ends in ":"; "(...)" is its note
//   "  -q, --quiet    keep ..."                    an item (indented by less than 8): its
//                                                  term, two blanks or more, and its text;
//                                                  lines indented by 8 or more go on with it
//   "The manual: ..."                              after the last section: its closing
//
//   subcommandHelp("run") == "Usage: studio [OPTION]... run SCRIPT\nCarries out ...\n\n"
//                            + the sections that follow the subcommands', as --help has them

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet::studio {

struct HelpItem {
  std::string term;  // "-q, --quiet", "document FILE|- --line N [--stdout]"
  std::string text;  // its lines without their indentation, joined by "\n"
};

struct HelpSection {
  std::string heading;  // "Options"
  std::string note;     // "before the subcommand, ...", from the heading's "(...)"
  std::vector<HelpItem> items;
  std::size_t offset = 0;  // where its heading starts in the text
};

struct Help {
  std::vector<std::string> usages;  // "studio [OPTION]... run SCRIPT"
  std::string description;
  std::vector<HelpSection> sections;
  std::string closing;
};

// What studio --help prints.
std::string_view helpText();
// The parts of a help text of the form above.
Help readHelp(std::string_view text);
// One subcommand's synopsis and text, then the sections after the subcommands'; none for a
// name that is no subcommand of the text.
std::optional<std::string> subcommandHelp(std::string_view name);

}  // namespace scrivlet::studio
