/*
 * Drives the tag dialog through scripted sessions and checks the window, the global tag set, the
 * message boxes and the trace. Opening fills the list and the preview from gDocTags; after that
 * each edit goes straight into the selected tag and rebuilds the preview. Failures while opening
 * end in one message box and a closed window, whereas a failed edit is only traced and the dialog
 * stays open, unless the trace itself fails.
 */
#include "tags/dlg_custom_tags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mglobal.h"
#include "tests/tags/dialog_fixture.h"
#include "tests/support/failure_kinds.h"

namespace scrivlet {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Kind;

// The same text is expected for each failure to open, whatever the cause, even when the trace file
// is what could not be written.
const String kUnreadableText =
    u"Failed to read [ScrivletINI.xml] file, \r\n"
    u"please make sure that the file is in your\r\n"
    u"[..\\Microsoft Visual Studio\\Common\\MSDev98\\Bin] directory";

// The trace of a dialog that filled its list without an error. When filling breaks off, the second
// entry is absent.
const std::vector<String> kOpened = {u"initTagsList()|Method Start", u"initTagsList()|Method End"};

class CustomTags : public testing::DialogTest {
 protected:
  void expectUnreadableBoxAndClosed() {
    // A failed ASSERT leaves only this helper, not the test that called it, but it does protect
    // the access to boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kUnreadableText);
    EXPECT_EQ(boxes[0].title, u"Error Reading xml file");
    EXPECT_EQ(boxes[0].icon, MessageBoxIcon::CriticalStop);
    EXPECT_TRUE(closed.unloaded);
    EXPECT_THAT(seen, IsEmpty()) << "the user got to act on a dialog that failed to open";
  }
};

TEST_F(CustomTags, PreviewFollowsTheSixValues) {
  struct Row {
    const char* what;
    std::vector<String> vals;
    String preview;
  } rows[] = {
      {"all empty", {u"", u"", u"", u"", u"", u""}, u"/*\r\n*/\r\nbool func(int nF, int nS);"},
      {"all set",
       {u"// desc", u"/**", u"@param", u"@return", u"@see", u"*/"},
       u"// desc\r\n\r\n/**\r\n\r\n@param nF \r\n\r\n@param nS \r\n\r\n@return bool \r\n\r\n"
       u"@see func2(), func3() \r\n\r\n*/\r\nbool func(int nF, int nS);"},
      {"only the third empty",
       {u"G", u"S", u"", u"R", u"A", u"E"},
       u"G\r\n\r\nS\r\n\r\nR bool \r\n\r\nA func2(), func3() \r\n\r\nE\r\nbool func(int nF, int nS);"},
      {"blanks only count as set, untrimmed",
       {u" ", u"  ", u" ", u" ", u" ", u" "},
       u" \r\n\r\n  \r\n\r\n  nF \r\n\r\n  nS \r\n\r\n  bool \r\n\r\n  func2(), func3() \r\n\r\n "
       u"\r\nbool func(int nF, int nS);"},
      {"only Param", {u"", u"", u"@param", u"", u"", u""},
       u"/*\r\n@param nF \r\n\r\n@param nS \r\n\r\n*/\r\nbool func(int nF, int nS);"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // show() appends to seen, so entries of the previous row must go first.
    seen.clear();
    useTags(row.vals);
    // Closing at once leaves a single recorded state, the window as it opened.
    show({{Kind::ClickCloseBox, u""}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state.previewText, row.preview);
    EXPECT_EQ(seen[0].vals, row.vals);
  }
}

TEST_F(CustomTags, OpensWithTheFirstItemSelectedItsValueFocusedAndTheColumnFitted) {
  useTags({u"// desc", u"/**", u"@param", u"", u"", u"*/"});
  show({{Kind::ClickOK, u""}});
  ASSERT_EQ(seen.size(), 1u);
  const auto& state = seen[0].state;
  ASSERT_EQ(state.items.size(), 6u);
  for (std::size_t at = 0; at < state.items.size(); ++at) {
    SCOPED_TRACE(toUtf8(testing::kTagNames[at]));
    EXPECT_EQ(state.items[at].key, testing::kTagNames[at]);
    EXPECT_EQ(state.items[at].text, testing::kTagNames[at]);
  }
  // Selection counts from one, so this is General.
  EXPECT_EQ(state.selected, 1);
  EXPECT_EQ(state.valText, u"// desc");
  EXPECT_EQ(state.focus, u"txtVal");
  EXPECT_EQ(state.listWidth, 2700);
  // The column is 55 narrower than the list: 2700 - 55 = 2645.
  EXPECT_EQ(state.columnWidth, state.listWidth - 55);
  EXPECT_EQ(traceEntries(), kOpened);
}

TEST_F(CustomTags, ClickingItemsShowsTheirValuesWithoutStoringAnything) {
  const std::vector<String> before = {u"G", u"S", u"P", u"R", u"A", u"E"};
  useTags(before);
  // The key "docstart" differs in case from the tag DocStart and must still find the second item.
  show({{Kind::ClickItem, u"RetVal"}, {Kind::ClickItem, u"docstart"}, {Kind::ClickItem, u"General"},
        {Kind::ClickCancel, u""}});
  ASSERT_EQ(seen.size(), 4u);
  struct Expected {
    std::int32_t selected;
    String valText;
  } expected[] = {{4, u"R"}, {2, u"S"}, {1, u"G"}};
  for (std::size_t at = 0; at < 3; ++at) {
    SCOPED_TRACE(at);
    // seen[0] is the window before any click, so the result of click number at is one place
    // further on.
    const auto& state = seen[at + 1].state;
    EXPECT_EQ(state.selected, expected[at].selected);
    EXPECT_EQ(state.valText, expected[at].valText);
    EXPECT_EQ(state.focus, u"txtVal");
    EXPECT_EQ(seen[at + 1].vals, before);
  }
  EXPECT_EQ(vals(), before);
  EXPECT_EQ(traceEntries(), kOpened);
}

TEST_F(CustomTags, EachKeystrokeStoresInTheSelectedTagAndRebuildsThePreview) {
  useTags({u"", u"", u"", u"", u"", u""});
  // TypeValue appends to the text in the box, so "@" and then "p" store "@" and then "@p".
  // ReplaceValue swaps the whole text.
  show({{Kind::ClickItem, u"Param"},
        {Kind::TypeValue, u"@"},
        {Kind::TypeValue, u"p"},
        {Kind::ClickItem, u"DocEnd"},
        {Kind::ReplaceValue, u"**/"},
        {Kind::ClickOK, u""}});
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[2].vals, (std::vector<String>{u"", u"", u"@", u"", u"", u""}));
  EXPECT_EQ(seen[2].state.previewText, u"/*\r\n@ nF \r\n\r\n@ nS \r\n\r\n*/\r\nbool func(int nF, int nS);");
  EXPECT_EQ(seen[3].vals[2], u"@p");
  // Selecting DocEnd loads its empty value into the box, and the "@p" stored in Param must survive
  // that.
  EXPECT_EQ(seen[4].state.valText, u"");
  EXPECT_EQ(seen[5].vals, (std::vector<String>{u"", u"", u"@p", u"", u"", u"**/"}));
  EXPECT_EQ(seen[5].state.previewText,
            u"/*\r\n@p nF \r\n\r\n@p nS \r\n\r\n**/\r\nbool func(int nF, int nS);");
  EXPECT_EQ(traceEntries(), kOpened);
}

TEST_F(CustomTags, ReplacingWithNothingEmptiesTheTag) {
  useTags({u"", u"", u"@param", u"", u"", u""});
  show({{Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u""}, {Kind::ClickOK, u""}});
  EXPECT_EQ(vals()[2], u"");
  // With Param empty again both of its lines vanish, and the preview returns to its form for six
  // empty values.
  EXPECT_EQ(seen.back().state.previewText, u"/*\r\n*/\r\nbool func(int nF, int nS);");
}

TEST_F(CustomTags, TypingIntoThePreviewRestoresItAtOnce) {
  const std::vector<String> before = {u"", u"/**", u"@param", u"", u"", u" */"};
  useTags(before);
  show({{Kind::TypePreview, u"xyz"}, {Kind::ClickOK, u""}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].state.previewText, seen[0].state.previewText);
  // Restoring the text must not move the focus away from the preview.
  EXPECT_EQ(seen[1].state.focus, u"rtbPrev");
  EXPECT_EQ(vals(), before);
}

// Edits are written into the set as they are typed, so Cancel and the close box do not undo them.
TEST_F(CustomTags, EveryWayOfClosingKeepsTheEditsInTheSameSet) {
  for (const auto close : {Kind::ClickOK, Kind::ClickCancel, Kind::ClickCloseBox}) {
    SCOPED_TRACE(static_cast<int>(close));
    seen.clear();
    useTags({u"", u"", u"", u"", u"", u""});
    // Keeps the pointer to compare identity: the dialog must change this very set and not put a
    // copy in its place.
    const auto edited = gDocTags;
    show({{Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u"@param"}, {close, u""}});
    EXPECT_TRUE(closed.unloaded);
    EXPECT_EQ(gDocTags, edited);
    EXPECT_EQ(vals(), (std::vector<String>{u"", u"", u"@param", u"", u"", u""}));
  }
}

// The dialog holds on to the set it opened with. Replacing the global while the window is open
// shows which ways of closing write that set back: after OK the global is the edited set again,
// after Cancel or the close box it stays the other one.
TEST_F(CustomTags, OkHandsTheEditedSetBackToTheGlobalAndTheOtherWaysDoNot) {
  for (const auto close : {Kind::ClickOK, Kind::ClickCancel, Kind::ClickCloseBox}) {
    SCOPED_TRACE(static_cast<int>(close));
    useTags({u"", u"", u"", u"", u"", u""});
    const auto edited = gDocTags;
    const auto other = tagSet({});
    // Captures the locals of this round by reference, so each round must install a new callback
    // before it calls show().
    beforeEachAction = [&] { gDocTags = other; };
    show({{close, u""}});
    EXPECT_EQ(gDocTags, close == Kind::ClickOK ? edited : other);
  }
}

// The preview needs six tags, so a set of five fails just as an empty one does.
TEST_F(CustomTags, FewerThanSixTagsShowTheBoxAndCloseWithNoTagChanged) {
  struct Row {
    const char* what;
    std::vector<std::pair<String, String>> tags;
  } rows[] = {
      {"an empty set", {}},
      {"a set cut short at five",
       {{u"General", u"G"}, {u"DocStart", u"S"}, {u"Param", u"P"}, {u"RetVal", u"R"}, {u"SeeAlso", u"A"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    boxes.clear();
    // Drops the trace of the previous row, which would otherwise show up in the entries checked
    // below.
    files->lines.clear();
    gDocTags = tagSet(row.tags);
    const auto before = vals();
    // An empty script means that the user must never be asked; a dialog that did open would fail
    // the test inside show().
    show({});
    expectUnreadableBoxAndClosed();
    EXPECT_EQ(vals(), before);
    EXPECT_THAT(traceEntries(), ElementsAre(u"initTagsList()|Method Start"));
  }
}

// A seventh tag is listed and can be selected, but the preview is built from the first six alone.
TEST_F(CustomTags, SevenTagsWorkWithTheFirstSix) {
  gDocTags = tagSet({{u"General", u""}, {u"DocStart", u""}, {u"Param", u"@p"}, {u"RetVal", u""},
                     {u"SeeAlso", u""}, {u"DocEnd", u""}, {u"Extra", u"x"}});
  show({{Kind::ClickItem, u"Extra"}, {Kind::ClickOK, u""}});
  EXPECT_THAT(boxes, IsEmpty());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].state.items.size(), 7u);
  EXPECT_EQ(seen[0].state.previewText, u"/*\r\n@p nF \r\n\r\n@p nS \r\n\r\n*/\r\nbool func(int nF, int nS);");
  EXPECT_EQ(seen[1].state.valText, u"x");
}

TEST_F(CustomTags, NoTagSetAtAllShowsTheBox) {
  gDocTags.reset();
  show({});
  expectUnreadableBoxAndClosed();
  EXPECT_EQ(gDocTags, nullptr);
}

TEST_F(CustomTags, AnUnwritableTraceFileShowsTheBoxAfterTheFirstLine) {
  useTags({u"", u"", u"", u"", u"", u""});
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  show({});
  expectUnreadableBoxAndClosed();
  // The line reaches the output before the trace file is opened, so it appears although the file
  // fails. Filling stops there, before any item is added.
  EXPECT_THAT(app->output, ElementsAre(u"Method: initTagsList()     Message: Method Start"));
  EXPECT_THAT(closed.items, IsEmpty());
}

TEST_F(CustomTags, AnEditWithNoItemSelectedIsTracedAndStoresNothing) {
  const std::vector<String> before = {u"G", u"", u"", u"", u"", u""};
  useTags(before);
  // The blank click clears the selection but leaves General's value in the box. Typing then gives
  // "Gx" with no tag to store it in, and the set stays as it was.
  show({{Kind::ClickListBlank, u""}, {Kind::TypeValue, u"x"}, {Kind::ClickOK, u""}});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].state.selected, std::nullopt);
  EXPECT_EQ(seen[1].state.valText, u"G") << "a click beside the items shows nothing";
  EXPECT_EQ(seen[2].state.valText, u"Gx");
  EXPECT_EQ(vals(), before);
  EXPECT_EQ(traceEntries(),
            (std::vector<String>{u"initTagsList()|Method Start", u"initTagsList()|Method End",
                                 u"valChanged()|Error: Object variable or With block variable not set"}));
}

TEST_F(CustomTags, AFailingTraceOfAFailedEditLeavesTheDialog) {
  useTags({u"", u"", u"", u"", u"", u""});
  beforeEachAction = [&] {
    // The callback runs before seen grows, so a size of 1 means the second request, just before
    // the typing. Breaking the trace file any earlier would make the dialog fail to open instead.
    if (seen.size() == 1) files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  };
  try {
    show({{Kind::ClickListBlank, u""}, {Kind::TypeValue, u"x"}});
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
  }
  // The failed edit still reaches the output, though the error that leaves the dialog is the one
  // from the trace file.
  EXPECT_THAT(app->output,
              Contains(u"Method: valChanged()     Message: Error: Object variable or With block variable not set"));
}

TEST_F(CustomTags, EveryKindOfFailureWhileFillingShowsTheBoxAndCloses) {
  for (const auto& kind : testing::failureKinds()) {
    SCOPED_TRACE(kind.name);
    boxes.clear();
    files->lines.clear();
    useTags({u"", u"", u"", u"", u"", u""});
    // Set before show(), so the first write of the preview fails while the dialog is still
    // opening.
    previewFailure = kind.failure;
    show({});
    expectUnreadableBoxAndClosed();
    EXPECT_THAT(traceEntries(), ElementsAre(u"initTagsList()|Method Start"));
  }
}

TEST_F(CustomTags, EveryKindOfFailureWhileStoringAnEditIsTracedAndTheDialogStaysOpen) {
  for (const auto& kind : testing::failureKinds()) {
    SCOPED_TRACE(kind.name);
    seen.clear();
    files->lines.clear();
    // The previous round leaves its failure set, and with it the dialog would not open in this
    // one.
    previewFailure = nullptr;
    useTags({u"", u"", u"", u"", u"", u""});
    // Set only when the user is first asked, so opening succeeds and the failure hits the rebuild
    // after the edit.
    beforeEachAction = [&] { previewFailure = kind.failure; };
    show({{Kind::TypeValue, u"x"}, {Kind::ClickOK, u""}});
    ASSERT_EQ(seen.size(), 2u);
    // The first tag is selected on opening, and its value is stored before the preview is rebuilt.
    EXPECT_EQ(seen[1].vals[0], u"x") << "what was stored before the failure stays";
    EXPECT_EQ(traceEntries(), (std::vector<String>{u"initTagsList()|Method Start", u"initTagsList()|Method End",
                                                   u"valChanged()|Error: " + kind.description}));
  }
}

TEST_F(CustomTags, WithoutAViewTheDialogCannotShow) {
  useTags({u"", u"", u"", u"", u"", u""});
  setDlgCustomTagsViewFactory({});
  try {
    dlgCustomTags().Show();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 429);
  }
  // The view is needed before the list is filled, so not even the start entry is written.
  EXPECT_THAT(traceFile(), IsEmpty());
}

}  // namespace
}  // namespace scrivlet
