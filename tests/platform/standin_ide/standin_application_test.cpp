#include "platform/standin_ide/standin_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "addin/commands.h"
#include "platform/standin_ide/printable.h"

namespace scrivlet::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct RecordingSink : IApplicationEvents {
  explicit RecordingSink(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void BeforeApplicationShutDown() override { log.push_back(name + " shutdown"); }
  void BeforeBuildStart() override { log.push_back(name + " build"); }
  std::vector<std::string>& log;
  std::string name;
};

TEST(StandinApplication, ShowsTheOutputWindowAndTheToolbarOnTheScreen) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  app.PrintToOutputWindow(u"Method: a     Message: caf\u00E9");
  app.AddCommandBarButton(1, u"Scrivlet", 1);
  EXPECT_EQ(screen.str(), "Method: a     Message: caf\xC3\xA9\nToolbar button added: Scrivlet\n");
  EXPECT_THAT(app.commandBarButtons(), ElementsAre(u"Scrivlet"));
  EXPECT_EQ(app.Path(), u"C:\\IDE");
  EXPECT_NE(app.Debugger(), nullptr);
  EXPECT_EQ(app.ActiveDocument(), nullptr);
}

TEST(StandinApplication, AWatchedOutputWindowTellsEachLineAndKeepsNone) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  app.PrintToOutputWindow(u"kept");
  std::vector<String> told;
  app.watchOutputWindow([&](const String& line) { told.push_back(line + u" " + fromUtf8(screen.str())); });
  app.PrintToOutputWindow(u"told");
  app.watchOutputWindow(nullptr);
  app.PrintToOutputWindow(u"kept again");
  EXPECT_THAT(told, ElementsAre(u"told kept\ntold\n"));  // after the screen has it
  EXPECT_THAT(app.outputWindow(), ElementsAre(u"kept", u"kept again"));
  EXPECT_EQ(screen.str(), "kept\ntold\nkept again\n");
}

TEST(StandinApplication, AQuietOneKeepsItsOutputWindowOffTheScreen) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen, StandinApplication::Screen::Quiet);
  app.PrintToOutputWindow(u"Method: a     Message: b");
  app.AddCommandBarButton(1, u"Scrivlet", 1);
  EXPECT_EQ(screen.str(), "");
  EXPECT_THAT(app.outputWindow(), ElementsAre(u"Method: a     Message: b"));
  EXPECT_THAT(app.commandBarButtons(), ElementsAre(u"Scrivlet"));
}

TEST(StandinApplication, FindsACommandsMethodByTheFirstPartOfItsCommandString) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  EXPECT_TRUE(app.AddCommand(u"Scrivlet\nScrivlet Util\nScrivlet Util\nScrivlet Util", u"Scrivlet", 0, 1));
  app.AddCommand(u"CustomizeDoc\nCustomize Documentation", u"CustomizeDoc", 1, 1);
  EXPECT_EQ(app.commandMethod(u"Scrivlet"), u"Scrivlet");
  EXPECT_EQ(app.commandMethod(u"customizedoc"), u"CustomizeDoc");
  EXPECT_EQ(app.commandMethod(u"Scrivlet Util"), std::nullopt);

  app.AddCommand(u"Scrivlet\nAgain", u"Other", 0, 1);  // registered again: the last one holds
  EXPECT_EQ(app.commandMethod(u"Scrivlet"), u"Other");

  auto commands = std::make_shared<Commands>();
  app.SetAddInInfo(0, commands, 1, 2, 1);
  EXPECT_EQ(app.addInInfo(), commands);
  app.AddCommandBarButton(1, u"Scrivlet", 1);
  app.removeAddIn();
  EXPECT_EQ(app.addInInfo(), nullptr);
  EXPECT_EQ(app.commandMethod(u"Scrivlet"), std::nullopt);
  EXPECT_THAT(app.commandBarButtons(), ElementsAre(u"Scrivlet"));
}

TEST(StandinApplication, FiresEventsToTheAdvisedSinksInOrder) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  std::vector<std::string> log;
  RecordingSink a(log, "a"), b(log, "b");
  app.Advise(&a);
  app.Advise(&b);
  app.fireBeforeBuildStart();
  app.Unadvise(&a);
  app.fireBeforeApplicationShutDown();
  app.Unadvise(&b);
  app.fireBeforeApplicationShutDown();
  EXPECT_THAT(log, ElementsAre("a build", "b build", "b shutdown"));
}

TEST(StandinApplication, MessageBoxesShowTitleAndTextAndTheirButton) {
  std::ostringstream screen;
  printMessageBox(screen, u"one, \r\ntwo", u"Scrivlet", false);
  printMessageBox(screen, u"x", u"Error Reading xml file", true);
  EXPECT_EQ(screen.str(),
            "Message box: Scrivlet\none, \ntwo\n[OK]\n"
            "Message box (critical stop): Error Reading xml file\nx\n[OK]\n");
}

// A trace line holds a file's text: on the screen nothing in it may drive the terminal, in
// the Output window it stays as it came.
TEST(StandinApplication, WhatAFileHoldsReachesTheScreenEscaped) {
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  const String line = String(u"Message: x\u001B]0;owned\u0007\u001B[2J\r\n") + u'\0' + u"\u009B\xD800y caf\u00E9";
  app.PrintToOutputWindow(line);
  printMessageBox(screen, u"one\u001B[2J\r\ntwo\u0007", u"Scrivlet\u001B[K", false);
  EXPECT_EQ(screen.str(),
            "Message: x\\x1B]0;owned\\x07\\x1B[2J\\r\\n\\x00\\xC2\\x9B\xEF\xBF\xBDy caf\xC3\xA9\n"
            "Message box: Scrivlet\\x1B[K\none\\x1B[2J\ntwo\\x07\n[OK]\n");
  EXPECT_THAT(app.outputWindow(), ElementsAre(line));
}

// A line of megabytes reaches the screen in parts, yet as one line's bytes: a character of
// two units stays whole where a part ends, escapes and UTF-8 as in a short line.
TEST(StandinApplication, ALineOfMegabytesReachesTheScreenAsOneLine) {
  String line(2 * (1 << 20) + 3, u'a');
  line.replace((1 << 20) - 1, 2, u"\U0001F600");
  line.replace((2 << 20) - 1, 2, u"\u001B\u00E9");
  line.back() = u'\xD800';
  std::ostringstream screen;
  StandinApplication app(u"C:\\IDE", screen);
  app.PrintToOutputWindow(line);
  app.PrintToOutputWindow(u"next");
  EXPECT_TRUE(screen.str() == printable(toUtf8(line)) + "\nnext\n");
  EXPECT_NE(printable(toUtf8(line)).find("a\xF0\x9F\x98\x80" "a"), std::string::npos);
  EXPECT_THAT(app.outputWindow(), ElementsAre(line, u"next"));
}

}  // namespace
}  // namespace scrivlet::standin
