#include "addin/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "addin/ds_addin.h"
#include "addin/mglobal.h"
#include "platform/linux/headless_dialog_view.h"
#include "platform/standin_ide/text_editor.h"
#include "tests/addin/addin_fixture.h"
#include "tags/loomtree_errors.h"
#include "tags/message_box.h"
#include "tests/support/failure_kinds.h"
#include "tests/support/temp_folder.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class CommandsTest : public testing::AddinTest {
 protected:
  void SetUp() override {
    AddinTest::SetUp();
    connect(addin);
    files->lines.clear();
    app->output.clear();
    app->calls.clear();
  }
  Commands& commands() { return *addin.m_commands(); }

  DSAddin addin;
};

TEST(CommandsAlone, AssigningTheApplicationMovesTheSubscription) {
  auto first = std::make_shared<testing::FakeApplication>();
  auto second = std::make_shared<testing::FakeApplication>();
  {
    Commands commands;
    commands.set_m_app(first);
    EXPECT_THAT(first->sinks, ElementsAre(&commands));

    commands.set_m_app(second);
    EXPECT_THAT(first->sinks, IsEmpty());
    EXPECT_THAT(second->sinks, ElementsAre(&commands));
    EXPECT_EQ(commands.m_app(), second);

    commands.set_m_app(nullptr);
    EXPECT_THAT(second->sinks, IsEmpty());
    EXPECT_EQ(commands.m_app(), nullptr);

    commands.set_m_app(first);
  }
  // Gone while still subscribed: the application keeps no sink that no longer exists.
  EXPECT_THAT(first->sinks, IsEmpty());
  EXPECT_THAT(first->calls, ElementsAre("Advise", "Unadvise", "Advise", "Unadvise"));
}

TEST_F(CommandsTest, ScrivletWithoutADocumentDoesNothingAndTracesNothing) {
  commands().Scrivlet();
  EXPECT_THAT(traceFile(), IsEmpty());
  EXPECT_THAT(app->output, IsEmpty());

  app->activeDocumentFailure = std::make_exception_ptr(Error(-2147467259, u"IDE", u"Unspecified error"));
  commands().Scrivlet();
  EXPECT_THAT(traceFile(), IsEmpty());
}

TEST_F(CommandsTest, ScrivletWithADocumentTracesItsStartThenDocumentsTheMethod) {
  const auto document = standin::TextEditor::fromBytes("bool func(int nF, int nS);\r\n");
  app->activeDocument = document;

  commands().Scrivlet();

  ASSERT_THAT(traceFile(), SizeIs(::testing::Gt(2u)));
  EXPECT_EQ(traceFile()[0], u"Method: Scrivlet()     Message: starting documenting method");
  EXPECT_EQ(traceEntries()[1], u"documentCurrentMethod()|Method Start");
  EXPECT_EQ(document->toBytes(),
            "// Method Description: \r\n/*\r\nParameter: nF - N.A. \r\nParameter: nS - N.A. \r\n"
            "Return Value: bool - N.A. \r\nSee also: \r\n*/\r\nbool func(int nF, int nS);\r\n");
}

TEST_F(CommandsTest, ScrivletFailsWhenItsFirstTraceLineCannotBeWritten) {
  const auto document = standin::TextEditor::fromBytes("bool func(int nF, int nS);\r\n");
  app->activeDocument = document;
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");

  EXPECT_THROW(commands().Scrivlet(), Error);

  EXPECT_THAT(app->output, ElementsAre(u"Method: Scrivlet()     Message: starting documenting method"));
  EXPECT_EQ(document->toBytes(), "bool func(int nF, int nS);\r\n");
}

TEST_F(CommandsTest, HasActiveDocumentIsMinusOneOnlyForADocumentAndNeverFails) {
  EXPECT_EQ(commands().hasActiveDocument(), 0);
  app->activeDocument = standin::TextEditor::fromBytes("");
  EXPECT_EQ(commands().hasActiveDocument(), -1);
  for (const auto& kind : testing::failureKinds()) {
    SCOPED_TRACE(kind.name);
    app->activeDocumentFailure = kind.failure;
    EXPECT_EQ(commands().hasActiveDocument(), 0);
    EXPECT_THAT(app->output, IsEmpty());
  }
  gApp.reset();
  EXPECT_EQ(commands().hasActiveDocument(), 0);
}

TEST_F(CommandsTest, CustomizeDocShowsTheDialogOnTheTagSet) {
  using Kind = standin::DialogAction::Kind;
  std::vector<standin::DialogAction> script{
      {Kind::ClickItem, u"Param"}, {Kind::ReplaceValue, u"@param"}, {Kind::ClickOK, u""}};
  setDlgCustomTagsViewFactory(standin::headlessDialogViewFactory(
      [script, next = std::size_t{0}](const standin::DialogState&) mutable {
        return script.at(next++);
      }));
  const auto tags = gDocTags;

  commands().CustomizeDoc();

  EXPECT_EQ(gDocTags, tags);
  EXPECT_EQ(val(u"Param"), u"@param");
}

TEST_F(CommandsTest, CustomizeDocFailsWhenTheDialogCannotBeShown) {
  EXPECT_THROW(commands().CustomizeDoc(), Error);
}

TEST_F(CommandsTest, TheShutdownSavesTheTagSetThenReleasesIt) {
  setVal(u"General", u"// Does:");

  app->fireBeforeApplicationShutDown();

  EXPECT_EQ(gDocTags, nullptr);
  EXPECT_EQ(traceEntries().at(0), u"save()|Start");
  EXPECT_EQ(tagFile()->Tags().Item(u"General")->Val(), u"// Does:");
}

TEST_F(CommandsTest, AFailingSaveAtShutdownFailsTheEventAndKeepsTheTagSet) {
  const auto tags = gDocTags;
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");

  try {
    app->fireBeforeApplicationShutDown();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
  }

  EXPECT_EQ(gDocTags, tags);
  EXPECT_THAT(app->output, ElementsAre(u"Method: save()     Message: Start",
                                       u"Method: save()     Message: Error: Permission denied"));
}

TEST_F(CommandsTest, ASaveThatCannotWriteTheTagFileTellsTheUserFailsTheEventAndKeepsTheTagSet) {
  std::vector<String> boxes;
  setMessageBoxHandler([&](const String& text, const String& title, MessageBoxIcon) {
    boxes.push_back(title + u"|" + text);
  });
  const auto file = driveC.hostPath(u"C:\\IDE\\ScrivletINI.xml");
  const auto before = testing::readBytes(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  const auto tags = gDocTags;
  setVal(u"General", u"// Does:");

  try {
    app->fireBeforeApplicationShutDown();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), kLoomtreeCannotWrite);
    EXPECT_EQ(error.source(), u"Scrivlet");
    EXPECT_EQ(error.description(), u"The tags were not saved to C:\\IDE\\ScrivletINI.xml: Cannot write "
                                   u"C:\\IDE\\ScrivletINI.xml: Permission denied");
  }

  setMessageBoxHandler({});
  EXPECT_EQ(gDocTags, tags);
  EXPECT_EQ(val(u"General"), u"// Does:");
  EXPECT_THAT(boxes, ElementsAre(u"Scrivlet|The tags were not saved to C:\\IDE\\ScrivletINI.xml:\r\nCannot "
                                 u"write C:\\IDE\\ScrivletINI.xml: Permission denied"));
  EXPECT_EQ(testing::readBytes(file), before);
}

TEST_F(CommandsTest, TheBuildEventDoesNothing) {
  const auto tags = gDocTags;
  app->fireBeforeBuildStart();
  EXPECT_EQ(gDocTags, tags);
  EXPECT_THAT(traceFile(), IsEmpty());
  EXPECT_THAT(app->calls, IsEmpty());
}

class FailedConnection : public testing::AddinTest {};

TEST_F(FailedConnection, TheShutdownWithoutATagSetDoesNothing) {
  DSAddin addin;
  EXPECT_THROW(addin.IDSAddIn_OnConnection(app, -1, 40000), Error);
  ASSERT_THAT(app->sinks, ElementsAre(addin.m_commands().get()));

  EXPECT_NO_THROW(app->fireBeforeApplicationShutDown());

  EXPECT_EQ(gDocTags, nullptr);
  EXPECT_THAT(traceFile(), IsEmpty());
}

}  // namespace
}  // namespace scrivlet
