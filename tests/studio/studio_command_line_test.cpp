// studio's command line as a tool's: help and version on standard output, -q, a standard
// output that cannot be written, and messages that show the user's input printably.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/studio/studio_fixture.h"

namespace scrivlet::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class StudioCommandLine : public StudioTest {};

TEST_F(StudioCommandLine, HelpAndVersionGoToStandardOutput) {
  const struct Row {
    std::vector<std::string> args;
    std::string starts;
  } rows[] = {
      {{"--help"}, "usage: studio [options] document FILE|- --line N [--stdout]\n"
                   "       studio [options] customize "},
      {{"-h"}, "usage: studio [options] document FILE|- --line N [--stdout]\n"},
      {{"-q", "--help", "document"}, "usage: studio [options] document"},
      {{"document", "--help"}, "usage: studio [options] document FILE|- --line N [--stdout]\nRuns the command Scrivlet"},
      {{"customize", "-h"}, "usage: studio [options] customize [--set NAME=VALUE]..."},
      {{"run", "--help"}, "usage: studio [options] run SCRIPT\nCarries out"},
      // The DLL's version block: FILEVERSION 1,0,0,0 and "1.00".
      {{"--version"}, "studio 1.00 (Scrivlet 1.0.0.0)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args.back());
    const auto run = studio(row.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith(row.starts));
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(driveC()));
  }
  EXPECT_THAT(studio({"--help"}).out, HasSubstr("3 document typed nothing"));
  const auto wrong = studio({"document"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_THAT(wrong.err, HasSubstr("\nusage: studio "));
  EXPECT_EQ(wrong.out, "");
}

TEST_F(StudioCommandLine, QuietKeepsTheOutputWindowOffTheScreenButNotErrorsOrBoxes) {
  const auto file = write("func.cpp", std::string(kSpecLine) + "\r\n");
  const auto documented = studio({"-q", "document", file.string(), "--line", "1"});
  EXPECT_EQ(documented.status, 0);
  EXPECT_EQ(documented.err, "");
  EXPECT_THAT(traceFile(), HasSubstr("Message: Method End\r\n"));

  std::filesystem::remove(ideFolder() / "ScrivletINI.xml");
  const auto boxed = studio({"--quiet", "document", file.string(), "--line", "1"});
  EXPECT_EQ(boxed.status, 3);
  EXPECT_THAT(boxed.err, StartsWith("Message box: Scrivlet\nFaile to read xml file, \n"));
  EXPECT_THAT(boxed.err, Not(HasSubstr("Method: ")));
  EXPECT_THAT(boxed.err, HasSubstr("\nstudio: no header typed at line 1: "));
}

TEST_F(StudioCommandLine, AStandardOutputThatCannotBeWrittenIsAFailure) {
  const auto file = write("func.cpp", std::string(kSpecLine) + "\r\n");
  const auto script = write("s.txt", "connect\ncommand CustomizeDoc\ndialog preview\ndialog ok\nshutdown\ndisconnect\n");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-q", "document", file.string(), "--line", "1", "--stdout"},
           {"-q", "customize"},
           {"-q", "run", script.string()},
           {"--version"}}) {
    SCOPED_TRACE(args.back());
    ChildLimits limits;
    limits.output = "/dev/full";
    auto all = args;
    all.insert(all.begin(), {"--drive-c", driveC().string()});
    const auto run = runStudioChild(all, limits);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("to standard output\n"));
  }
}

TEST_F(StudioCommandLine, MessagesShowTheInputPrintably) {
  const auto script = write("s.txt", "\xEF\xBB\xBF" "connect\nopen \xC2\x9B" "2Jx\xFF.cpp\n");
  const auto run = studio({"run", script.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("s.txt:2: cannot read '" + folder.path().string() +
                                 "/\\xC2\\x9B2Jx\\xFF.cpp': No such file or directory\n"));
  EXPECT_THAT(run.err, Not(HasSubstr("\x9B")));
  const auto option = studio({"--dr\xC2\x9B" "ive"});
  EXPECT_THAT(option.err, StartsWith("studio: unknown option --dr\\xC2\\x9Bive\n"));
}

}  // namespace
}  // namespace scrivlet::testing
