// studio's help read into its parts, and the manual page made of them: a small help text
// with what roff would misread (a backslash, minus signs, a line that starts with a dot).

#include "studio/manual_page.h"

#include <gtest/gtest.h>

#include "studio/cli/help.h"

namespace scrivlet::studio {
namespace {

constexpr std::string_view kHelp =
    "Usage: tool [OPTION]... go FILE\n"
    "  or:  tool --help\n"
    "A tool that goes:\n"
    "it goes.\n"
    "\n"
    "Options (a note\n"
    "on two lines):\n"
    "  -q, --quiet   be quiet\n"
    "      --path=C:\\X   a path\n"
    "                  going on\n"
    "  .dot\n"
    "        starts with a dot\n"
    "        .profile too\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "\n"
    "The end.\n";

TEST(Help, ReadsTheUsagesTheSectionsTheirItemsAndTheClosing) {
  const auto help = readHelp(kHelp);
  EXPECT_EQ(help.usages, (std::vector<std::string>{"tool [OPTION]... go FILE", "tool --help"}));
  EXPECT_EQ(help.description, "A tool that goes:\nit goes.");
  ASSERT_EQ(help.sections.size(), 2u);
  EXPECT_EQ(help.sections[0].heading, "Options");
  EXPECT_EQ(help.sections[0].note, "a note on two lines");
  EXPECT_EQ(kHelp.substr(help.sections[0].offset, 9), "Options (");
  const struct {
    std::string term, text;
  } items[] = {{"-q, --quiet", "be quiet"}, {"--path=C:\\X", "a path\ngoing on"}, {".dot", "starts with a dot\n.profile too"}};
  ASSERT_EQ(help.sections[0].items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(items[i].term);
    EXPECT_EQ(help.sections[0].items[i].term, items[i].term);
    EXPECT_EQ(help.sections[0].items[i].text, items[i].text);
  }
  EXPECT_EQ(help.sections[1].heading, "Exit status");
  ASSERT_EQ(help.sections[1].items.size(), 1u);
  EXPECT_EQ(help.sections[1].items[0].term, "0");
  EXPECT_EQ(help.closing, "The end.");
}

TEST(ManualPage, EverySectionOfTheHelpIsOneOfThePage) {
  EXPECT_EQ(manualPage(readHelp(kHelp), "1.1.0", "2027-01-03"),
            ".\\\" Made from studio's help text (studio/cli/help.txt) at the build; not to be edited.\n"
            ".TH STUDIO 1 2027-01-03 \"Scrivlet 1.1.0\" \"User Commands\"\n"
            ".nh\n"
            ".SH NAME\n"
            "studio \\- a tool that goes\n"
            ".SH SYNOPSIS\n"
            ".nf\n"
            "\\fBstudio\\fR [OPTION]... go FILE\n"
            "\\fBstudio\\fR \\-\\-help\n"
            ".fi\n"
            ".SH DESCRIPTION\n"
            "A tool that goes:\nit goes.\n"
            ".SH \"OPTIONS\"\n"
            "A note on two lines.\n"
            ".TP\n\\fB\\-q, \\-\\-quiet\\fR\nbe quiet\n"
            ".TP\n\\fB\\-\\-path=C:\\eX\\fR\na path\ngoing on\n"
            ".TP\n\\fB\\&.dot\\fR\nstarts with a dot\n\\&.profile too\n"
            ".SH \"EXIT STATUS\"\n"
            ".TP\n\\fB0\\fR\ndone\n"
            ".SH \"SEE ALSO\"\n"
            "The end.\n");
}

}  // namespace
}  // namespace scrivlet::studio
