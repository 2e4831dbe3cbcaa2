// studio run, end to end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/studio/studio_fixture.h"

namespace scrivlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class StudioRunScript : public StudioTest {
 protected:
  StudioRun script(const std::string& text) {
    return studio({"run", write("session.txt", text).string()});
  }
  // The trace file's lines that begin one of these procedures' work, as "proc|message".
  std::vector<std::string> milestones() const {
    std::vector<std::string> found;
    std::istringstream in(traceFile());
    for (std::string line; std::getline(in, line);) {
      for (const char* mark : {"init()     Message: xmlfile", "Scrivlet()     Message: ",
                               "save()     Message: Start"}) {
        if (line.find(mark) != std::string::npos) found.push_back(line.substr(8, line.find(' ', 8) - 8));
      }
    }
    return found;
  }
};

TEST_F(StudioRunScript, DisconnectingAndConnectingAgainSavesThenReloadsTheTagSet) {
  write("func.cpp", std::string(kSpecLine) + "\r\n");
  const auto run = script(
      "# document, then leave and come back before the shutdown\r\n"
      "connect\r\n"
      "open func.cpp\r\n"
      "caret 1\r\n"
      "\r\n"
      "command Scrivlet\r\n"
      "disconnect\r\n"
      "connect\r\n"
      "write\r\n"
      "shutdown\r\n"
      "disconnect\r\n");

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(milestones(), ElementsAre("init()", "Scrivlet()", "save()", "init()", "save()"));
  const auto buttons = run.err.find("Toolbar button added: Scrivlet");
  ASSERT_NE(buttons, std::string::npos);
  EXPECT_EQ(run.err.find("Toolbar button added: Scrivlet", buttons + 1), std::string::npos);
  EXPECT_THAT(readBytes(folder.path() / "func.cpp"), HasSubstr("*/\r\nbool func"));
}

TEST_F(StudioRunScript, CommandsGoOnlyToAConnectedAddInAndOnlyWithADocument) {
  write("func.cpp", std::string(kSpecLine) + "\r\n");
  const auto run = script(
      "connect first-time 0 cookie 12\n"
      "command Scrivlet\n"   // no document: nothing happens
      "open func.cpp\n"
      "close\n"
      "command scrivlet\n"  // names are matched without regard to case
      "build\n"
      "write -\n");

  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("session.txt:7: no document is open"));
  EXPECT_THAT(run.err, Not(HasSubstr("Toolbar button")));
  EXPECT_THAT(milestones(), ElementsAre("init()"));
}

TEST_F(StudioRunScript, AFailureOfTheAddInIsReportedWithItsLineAndTheScriptGoesOn) {
  const auto run = script(
      "connect cookie 40000\n"
      "shutdown\n"
      "disconnect\n"
      "connect\n"
      "disconnect\n");

  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("session.txt:1: OnConnection failed: error 6 from Scrivlet: "
                                 "Overflow\n"));
  EXPECT_THAT(milestones(), ElementsAre("init()", "save()"));
}

TEST_F(StudioRunScript, WriteGoesToTheFileNamedOrToStandardOutput) {
  write("func.cpp", std::string(kSpecLine) + "\n");
  const auto run = script(
      "connect\n"
      "open func.cpp\n"
      "caret 1\n"
      "command Scrivlet\n"
      "write copy.cpp\n"
      "write -\n");

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readBytes(folder.path() / "func.cpp"), std::string(kSpecLine) + "\n");
  EXPECT_THAT(run.out, HasSubstr("*/\nbool func"));
  EXPECT_EQ(readBytes(folder.path() / "copy.cpp"), run.out);
}

TEST_F(StudioRunScript, ALineThatDoesNotFitStopsTheScriptBeforeAnythingRuns) {
  const struct Row {
    std::string text;
    std::string message;
  } rows[] = {
      {"connect\nfrob\n", "session.txt:2: unknown action 'frob'"},
      {"connect cookie\n", "session.txt:1: connect: cookie needs a value"},
      {"connect cookie 1 cookie 2\n", "session.txt:1: connect: cookie twice"},
      {"connect first-time 99999\n", "session.txt:1: first-time: 99999 is not within"},
      {"connect last-time 1\n", "session.txt:1: connect: unknown 'last-time'"},
      {"# fine\n\ncaret x\n", "session.txt:3: caret: not a number: 'x'"},
      {"caret 0\n", "session.txt:1: caret: 0 is not within"},
      {"open\n", "session.txt:1: open needs a FILE"},
      {"command\n", "session.txt:1: command needs a NAME"},
      {"shutdown now\n", "session.txt:1: shutdown takes nothing"},
      // A NUL would end the name early: "out.txt" written in place of "out.txt\0.sh".
      {std::string("connect\nwrite out.txt\0.sh\n", 26), "session.txt:2: a file name holds a control character"},
      {"open a\x1B[2J.cpp\n", "session.txt:1: a file name holds a control character"},
      {"write a\tb.cpp\n", "session.txt:1: a file name holds a control character"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto run = script(row.text);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
    EXPECT_FALSE(std::filesystem::exists(driveC()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.txt"));
  }
}

TEST_F(StudioRunScript, WhatTheIdeCannotDoEndsTheRunAtThatLine) {
  const struct Row {
    std::string text;
    std::string message;
  } rows[] = {
      {"command Scrivlet\n", "session.txt:1: no command Scrivlet is registered"},
      {"connect\ncommand Nothing\n", "session.txt:2: no command Nothing is registered"},
      {"connect\nconnect\n", "session.txt:2: the add-in is connected already"},
      {"disconnect\n", "session.txt:1: the add-in is not connected"},
      {"caret 1\n", "session.txt:1: no document is open"},
      {"open missing.cpp\n", "session.txt:1: cannot read"},
      {"connect\ndisconnect\ncommand Scrivlet\n", "session.txt:3: no command Scrivlet is registered"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto run = script(row.text);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
  }
}

TEST_F(StudioRunScript, AScriptThatCannotBeReadIsAUsageOfTwo) {
  const auto run = studio({"run", (folder.path() / "none.txt").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("cannot read"));
  EXPECT_THAT(run.out, IsEmpty());
}

}  // namespace
}  // namespace scrivlet::testing
