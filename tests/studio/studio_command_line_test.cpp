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

// Options stand anywhere, as tools of this kind take them; "--" ends them.
TEST_F(StudioCommandLine, OptionsStandAfterTheSubcommandUpToTheDoubleDash) {
  const auto file = write("func.cpp", std::string(kSpecLine) + "\r\n");
  const auto script = write("s.txt", "connect\ndisconnect\n");
  const auto second = write("second.cpp", std::string(kSpecLine) + "\r\n");
  const auto otherDriveC = folder.path() / "other_drive_c";
  const struct Row {
    std::vector<std::string> args;
    int status;
    std::string err;
  } rows[] = {
      {{"document", file.string(), "--line", "1", "-q"}, 0, ""},
      {{"document", second.string(), "--quiet", "--line", "1", "--stdout", "--drive-c", otherDriveC.string()}, 0, ""},
      {{"customize", "--set", "Param=@param", "-q"}, 0, ""},
      {{"run", script.string(), "-q", "--cookie", "7"}, 0, ""},
      {{"document", file.string(), "--line", "1", "--", "-q"}, 2,
       "studio: document: one FILE only, not also '-q'\n"},
      {{"document", file.string(), "--line", "1", "-x"}, 2, "studio: document: unknown option -x\n"},
      {{"run", "-q"}, 2, "studio: run: give one SCRIPT\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args[0] + " ... " + row.args.back());
    const auto run = studio(row.args);
    EXPECT_EQ(run.status, row.status);
    if (row.status == 0) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_THAT(run.err, StartsWith(row.err));
    }
  }
  EXPECT_THAT(readBytes(otherDriveC / "AddInLog.txt"), HasSubstr("Message: Method End\r\n"))
      << "the last --drive-c holds";
  EXPECT_THAT(readBytes(file), StartsWith("// Method Description: \r\n"));

  // After "--" a name that starts with "-" is FILE.
  const auto dashed = write("-q.cpp", std::string(kSpecLine) + "\n");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const auto run = studio({"document", "--line", "1", "--", "-q.cpp"});
  std::filesystem::current_path(before);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(readBytes(dashed), StartsWith("// Method Description: \n"));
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
