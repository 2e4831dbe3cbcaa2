// studio customize --interactive as a person meets it: in a terminal (tmux) of a fixed
// size, driven by keys and clicks, judged by what the screen shows and by what reaches the
// tag file and standard output afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/standin/terminal_dialog_layout.h"
#include "platform/standin/terminal_text.h"
#include "tests/studio/studio_fixture.h"
#include "tests/terminal/tmux_screen.h"

namespace scrivlet::testing {
namespace {

using standin::CellRect;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kDoesParamPreview =
    "// Does:\n\n/*\n@param nF\n\n@param nS\n\n*/\nbool func(int nF, int nS);";

class AtTheTerminal : public StudioTest {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }

  std::filesystem::path tagFile() const { return ideFolder() / "ScrivletINI.xml"; }

  // studio with `args` on its command line, run by `runner` when given.
  void start(int columns, int rows, const std::vector<std::string>& args,
             std::vector<std::string> runner = {}, TmuxScreen::Errors errors = TmuxScreen::Errors::ToAFile) {
    std::vector<std::string> command = std::move(runner);
    command.insert(command.end(), {SCRIVLET_STUDIO, "--drive-c", driveC().string()});
    command.insert(command.end(), args.begin(), args.end());
    screen = std::make_unique<TmuxScreen>(folder.path(), columns, rows, command, errors);
  }

  Shown waitFor(const std::string& what, const std::function<bool(const Shown&)>& until) {
    return screen->waitFor(what, until);
  }
  Shown waitForTheDialog() {
    return waitFor("the dialog",
                   [this](const Shown& s) { return contains(preview(s), "bool func(int nF, int nS);"); });
  }

  // The text in the cells of `rect`, a line per row, blanks at the lines' ends left off.
  static std::string cells(const Shown& shown, const CellRect& rect) {
    std::string text;
    for (int row = rect.top; row < rect.bottom(); ++row) {
      const String line = row < static_cast<int>(shown.lines.size())
                              ? fromUtf8(shown.lines[static_cast<std::size_t>(row)])
                              : u"";
      String kept;
      int column = 0;
      for (const auto& each : standin::shownCharacters(line)) {
        if (column >= rect.left && column < rect.right()) kept += line.substr(each.at, each.length);
        column += each.cells;
      }
      text += toUtf8(kept.substr(0, kept.find_last_not_of(u' ') + 1));
      if (row + 1 < rect.bottom()) text += "\n";
    }
    return text.substr(0, text.find_last_not_of('\n') + 1);
  }
  static CellRect inside(const CellRect& rect) {
    return {rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2};
  }

  std::string list(const Shown& s) const { return cells(s, inside(layout.control(u"lvTags"))); }
  std::string preview(const Shown& s) const { return cells(s, inside(layout.control(u"rtbPrev"))); }
  int valueRow() const {
    const auto& rect = layout.control(u"txtVal");
    return rect.top + (rect.height - 1) / 2;
  }
  // What the value box shows between its brackets.
  std::string value(const Shown& s) const {
    const auto& rect = layout.control(u"txtVal");
    return cells(s, {rect.left + 1, valueRow(), rect.width - 2, 1});
  }
  std::string button(const Shown& s, StringView name) const {
    const auto& rect = layout.control(name);
    return cells(s, {rect.left, rect.top + (rect.height - 1) / 2, rect.width, 1});
  }
  // A doubled frame marks the control with the focus.
  bool doubled(const Shown& s, StringView name) const {
    const auto& rect = layout.control(name);
    return cells(s, {rect.left, rect.top, 1, 1}) == "╔";
  }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  // One character typed, and the preview waited for until it shows `part`.
  void typeWatchingThePreview(const std::string& character, const std::string& part) {
    screen->type(character);
    waitFor("\"" + part + "\" in the preview after typing " + character,
            [&](const Shown& s) { return contains(preview(s), part); });
  }
  static std::string paramLines(const std::string& value) { return value + " nF\n\n" + value + " nS"; }

  const standin::TerminalDialogLayout layout = *standin::layOutOnTerminal(80, 24);
  std::unique_ptr<TmuxScreen> screen;
};

TEST_F(AtTheTerminal, APersonEditsATagWatchingThePreviewThenTabsToOKAndPressesEnter) {
  ASSERT_EQ(studio({"customize", "--set", "General=// Does:", "--set", "Param=@param"}).status, 0);
  start(80, 24, {"customize", "--interactive"});

  auto seen = waitForTheDialog();
  EXPECT_THAT(seen.lines.at(0), HasSubstr(" Customize Doc Tags"));
  EXPECT_THAT(seen.lines.at(0), HasSubstr("[X]"));
  EXPECT_EQ(list(seen), "Tag\nGeneral\nDocStart\nParam\nRetVal\nSeeAlso\nDocEnd");
  EXPECT_EQ(preview(seen), kDoesParamPreview);
  EXPECT_EQ(value(seen), "// Does:") << "the first tag is selected, its value shown";
  EXPECT_TRUE(seen.cursorVisible && seen.cursorRow == valueRow() && seen.cursorColumn == 1 + 8)
      << "the value box has the focus, the cursor behind its text";
  EXPECT_EQ(button(seen, u"OKButton"), "[      OK      ]");

  screen->keys({"BTab"});
  seen = waitFor("the list's focus", [&](const Shown& s) { return doubled(s, u"lvTags"); });
  EXPECT_FALSE(seen.cursorVisible);
  // Each item shown as a click shows it, which gives the value box the focus.
  struct Step {
    std::vector<std::string> keys;
    std::string value;
  } steps[] = {
      {{"Down"}, ""}, {{"BTab", "Down"}, "@param"}, {{"BTab", "Up"}, ""}, {{"BTab", "Down"}, "@param"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys.back() + " to " + step.value);
    screen->keys(step.keys);
    seen = waitFor("the value \"" + step.value + "\"", [&](const Shown& s) {
      return value(s) == step.value && !doubled(s, u"lvTags") && s.cursorVisible && s.cursorRow == valueRow();
    });
  }
  EXPECT_EQ(preview(seen), kDoesParamPreview) << "showing a value changes nothing";
  EXPECT_EQ(seen.cursorColumn, 1 + 6);

  for (const auto& [key, after] :
       {std::pair{"e", "@parame"}, {"t", "@paramet"}, {"e", "@paramete"}, {"r", "@parameter"}}) {
    typeWatchingThePreview(key, paramLines(after));
  }
  screen->keys({"Home", "DC"});
  waitFor("the first character deleted", [&](const Shown& s) { return value(s) == "parameter"; });
  typeWatchingThePreview("\\", paramLines("\\parameter"));
  typeWatchingThePreview("é", paramLines("\\éparameter"));
  seen = waitFor("the cursor behind what was typed", [&](const Shown& s) { return s.cursorColumn == 1 + 2; });
  EXPECT_EQ(value(seen), "\\éparameter");
  screen->keys({"End", "BSpace", "BSpace"});
  waitFor("two characters taken back", [&](const Shown& s) { return value(s) == "\\éparamet"; });
  typeWatchingThePreview("e", paramLines("\\éparamete"));
  typeWatchingThePreview("r", paramLines("\\éparameter"));

  screen->keys({"Tab"});
  waitFor("the preview's focus",
          [&](const Shown& s) { return doubled(s, u"rtbPrev") && !doubled(s, u"lvTags"); });
  screen->keys({"Tab"});
  seen = waitFor("OK's focus", [&](const Shown& s) { return contains(button(s, u"OKButton"), ">OK<"); });
  EXPECT_FALSE(doubled(seen, u"rtbPrev"));
  EXPECT_EQ(button(seen, u"CancelButton"), "[   Cancel    ]");
  screen->keys({"Enter"});

  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.out,
            "// Does:\r\n\r\n/*\r\n\\éparameter nF \r\n\r\n\\éparameter nS \r\n\r\n*/\r\nbool func(int nF, "
            "int nS);\r\n");
  EXPECT_THAT(readBytes(tagFile()), HasSubstr("Name=\"Param\" Val=\"\\éparameter\""));
  EXPECT_THAT(exit.err, HasSubstr("Method: initTagsList()     Message: Method End\n"))
      << "the Output window's lines, written once the terminal was given back";
}

TEST_F(AtTheTerminal, ClicksEscAndTypingIntoThePreviewKeepTheEditsAndNothingElse) {
  start(80, 24, {"customize", "--interactive"});
  waitForTheDialog();
  const auto& list = layout.control(u"lvTags");
  screen->click(list.left + 2, list.top + 2 + 3);  // RetVal
  waitFor("RetVal's value, the value box's focus",
          [&](const Shown& s) { return s.cursorVisible && s.cursorRow == valueRow(); });
  typeWatchingThePreview("@", "\n@ bool\n");
  typeWatchingThePreview("r", "\n@r bool\n");

  const auto& box = layout.control(u"rtbPrev");
  screen->click(box.left + 5, box.top + 3);
  waitFor("the preview's focus", [&](const Shown& s) { return doubled(s, u"rtbPrev"); });
  screen->type("z");
  screen->keys({"BSpace", "BSpace", "BTab"});
  const auto seen =
      waitFor("the value box's focus again", [&](const Shown& s) { return !doubled(s, u"rtbPrev"); });
  EXPECT_EQ(preview(seen), "/*\n@r bool\n\n*/\nbool func(int nF, int nS);")
      << "the preview is rebuilt at once";

  screen->keys({"Escape"});
  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.out, "/*\r\n@r bool \r\n\r\n*/\r\nbool func(int nF, int nS);\r\n");
  EXPECT_THAT(readBytes(tagFile()), HasSubstr("Name=\"RetVal\" Val=\"@r\""));
}

TEST_F(AtTheTerminal, TheOutputWindowsLinesWaitUntilTheTerminalIsGivenBack) {
  start(80, 24, {"customize", "--interactive"}, {}, TmuxScreen::Errors::OnTheScreen);
  waitForTheDialog();
  const auto& items = layout.control(u"lvTags");
  screen->click(items.left + 2, items.bottom() - 2);  // below the items: none is selected
  screen->click(layout.control(u"txtVal").left + 3, valueRow());
  screen->type("x");  // with no tag to store it in: a trace line
  const auto seen = waitFor("the typed key", [&](const Shown& s) { return value(s) == "x"; });
  EXPECT_EQ(list(seen), "Tag\nGeneral\nDocStart\nParam\nRetVal\nSeeAlso\nDocEnd");
  EXPECT_EQ(preview(seen), "/*\n*/\nbool func(int nF, int nS);");
  EXPECT_FALSE(seen.contains("Method: ")) << seen.text();

  screen->keys({"Escape"});
  EXPECT_EQ(screen->waitForExit().status, 0);
  const auto after = screen->everything();
  const auto opened = after.find("Method: initTagsList()     Message: Method End\n");
  const auto typed =
      after.find("Method: valChanged()     Message: Error: Object variable or With block variable not set\n");
  const auto saved = after.find("Method: save()     Message: Start\n");
  EXPECT_TRUE(opened < typed && typed < saved && saved != std::string::npos) << after;
  EXPECT_EQ(after.find("Customize Doc Tags"), std::string::npos) << "the screen as it was before the dialog";
}

// The longest line without a tab of a system header, as a value far wider than its box.
std::string aLongLineOfRealCode() {
  std::istringstream header(readBytes("/usr/include/stdio.h"));
  std::string longest;
  for (std::string line; std::getline(header, line);) {
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    if (line.find('\t') == std::string::npos && line.size() > longest.size()) longest = line;
  }
  return longest;
}

std::string trimmed(std::string text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int at = 0; at < times; ++at) all += text;
  return all;
}

// The Output window's lines hold the document's text; at the terminal none of it may set
// the title, clear the screen or return the cursor: it shows as escapes, every line in place.
TEST_F(AtTheTerminal, WhatAFileHoldsShowsAsEscapesAndDrivesNothing) {
  const auto file = folder.path() / "e.cpp";
  writeBytes(file, std::string("void Draw(int nX); // \x1B]0;owned\x07\x1B[2J\rX") + '\0' + "\xFF\n");
  start(200, 100, {"document", file.string(), "--line", "1", "--stdout"}, {}, TmuxScreen::Errors::OnTheScreen);
  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 0);
  const auto shown = screen->shown();
  EXPECT_TRUE(shown.contains("Message: staring to load tags")) << "the screen was cleared: " << shown.text();
  EXPECT_TRUE(shown.contains("Message: Initial Line: void Draw(int nX); // \\x1B]0;owned\\x07\\x1B[2J\\rX\\x00"
                             "\xC3\xBF\\r\\n"))
      << shown.text();
  EXPECT_TRUE(shown.contains("Message: Method End")) << shown.text();
  EXPECT_THAT(readBytes(driveC() / "AddInLog.txt"), HasSubstr("// \x1B]0;owned\x07\x1B[2J\rX"))
      << "the trace file keeps its bytes";
}

TEST_F(AtTheTerminal, ALongValueScrollsInItsBoxAndTheLongPreviewStaysInItsFrame) {
  const auto line = aLongLineOfRealCode();
  ASSERT_GT(line.size(), 70u);
  ASSERT_EQ(
      studio({"customize", "--set", "Param=@param", "--set", "RetVal=@return", "--set", "General=" + line})
          .status,
      0);
  start(80, 24, {"customize", "--interactive"});
  const auto& val = layout.control(u"txtVal");
  const auto field = static_cast<std::size_t>(val.width - 2);
  auto seen = waitForTheDialog();
  EXPECT_EQ(value(seen), trimmed(line.substr(line.size() - (field - 1))))
      << "its end, and a cell for the cursor";
  EXPECT_EQ(seen.cursorColumn, val.left + static_cast<int>(field));

  const auto& box = layout.control(u"rtbPrev");
  const auto width = static_cast<std::size_t>(box.width - 2);
  EXPECT_EQ(preview(seen).substr(0, preview(seen).find('\n')), trimmed(line.substr(0, width)));
  for (int row = box.top + 1; row < box.bottom() - 1; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(cells(seen, {box.left, row, 1, 1}) + cells(seen, {box.right() - 1, row, 1, 1}), "││");
  }

  screen->keys({"Home"});
  seen = waitFor("the value's start", [&](const Shown& s) { return s.cursorColumn == val.left + 1; });
  EXPECT_EQ(value(seen), trimmed(line.substr(0, field)));
  typeWatchingThePreview("x", "x" + line.substr(0, width - 1));

  screen->resize(standin::kSmallestTerminalColumns, standin::kSmallestTerminalRows);
  const auto small =
      *standin::layOutOnTerminal(standin::kSmallestTerminalColumns, standin::kSmallestTerminalRows);
  const auto& smallBox = small.control(u"rtbPrev");
  seen = waitFor("the smallest dialog", [&](const Shown& s) {
    return cells(s, inside(smallBox))
               .rfind("x" + line.substr(0, static_cast<std::size_t>(smallBox.width - 3)), 0) == 0;
  });
  EXPECT_EQ(cells(seen, {smallBox.left, smallBox.bottom() - 1, smallBox.width, 1}),
            "└" + repeated("─", smallBox.width - 2) + "┘")
      << "eleven lines of preview in a frame for nine, its last lines cut off";
  EXPECT_THAT(cells(seen, inside(smallBox)), Not(HasSubstr("bool func"))) << seen.text();

  screen->keys({"Escape"});
  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.out.substr(0, line.size() + 3), "x" + line + "\r\n");
}

TEST_F(AtTheTerminal, ATerminalTooSmallForTheLayoutSaysSoUntilItIsLarger) {
  start(40, 10, {"customize", "--interactive"});
  waitFor("the message", [](const Shown& s) {
    return s.words() ==
           "The terminal has 40 columns and 10 rows; the Customize Doc Tags dialog needs at least 52 columns "
           "and 12 rows. Make it larger, or press Esc to close the dialog. ";
  });
  screen->resize(80, 24);
  auto seen = waitForTheDialog();
  EXPECT_EQ(list(seen), "Tag\nGeneral\nDocStart\nParam\nRetVal\nSeeAlso\nDocEnd");
  screen->resize(51, 30);
  seen = waitFor("the message again", [](const Shown& s) {
    return s.words().find("has 51 columns and 30 rows") != std::string::npos;
  });
  EXPECT_FALSE(seen.contains("Tag\n"));
  screen->keys({"Escape"});
  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.out, "/*\r\n*/\r\nbool func(int nF, int nS);\r\n");
}

TEST_F(AtTheTerminal, WithoutTheTagFileEachMessageBoxWaitsForAKey) {
  ASSERT_EQ(studio({"customize"}).status, 0);
  std::filesystem::remove(tagFile());
  start(80, 24, {"customize", "--interactive"});
  waitFor("the box of the connection", [](const Shown& s) {
    return s.contains("─ Scrivlet ─") && s.contains("│ Faile to read xml file,");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(screen->running());
  EXPECT_TRUE(screen->shown().contains("[ >OK< ]"));
  screen->keys({"Enter"});
  waitFor("the dialog's box", [](const Shown& s) {
    return s.contains("─ Error Reading xml file ─") &&
           s.contains("(X) Failed to read [ScrivletINI.xml] file,") &&
           s.contains("    [..\\Microsoft Visual Studio\\Common\\MSDev98\\Bin] directory");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(screen->running());
  screen->keys({"q"});

  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 2);
  EXPECT_THAT(exit.out, IsEmpty());
  const auto connectionBox = exit.err.find("Message box: Scrivlet\nFaile to read xml file, \n");
  const auto dialogBox = exit.err.find("Message box (critical stop): Error Reading xml file\n");
  const auto closed =
      exit.err.find("studio: customize: the Customize Doc Tags dialog closed before it could be used");
  EXPECT_TRUE(connectionBox < dialogBox && dialogBox < closed && closed != std::string::npos) << exit.err;
  EXPECT_FALSE(std::filesystem::exists(tagFile()));
}

TEST_F(AtTheTerminal, ATerminalThatCannotPlaceTheCursorStartsNothing) {
  start(80, 24, {"customize", "--interactive"}, {"env", "TERM=dumb"});
  const auto exit = screen->waitForExit();
  EXPECT_EQ(exit.status, 2);
  EXPECT_THAT(exit.err,
              HasSubstr("studio: customize --interactive needs a person at the screen: the terminal "
                        "type 'dumb' cannot place the cursor\n"));
  EXPECT_FALSE(std::filesystem::exists(driveC()));
}

}  // namespace
}  // namespace scrivlet::testing
