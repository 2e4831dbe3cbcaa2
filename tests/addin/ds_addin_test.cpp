#include "addin/ds_addin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

#include "addin/mglobal.h"
#include "core/module_identity.h"
#include "diagnostics/file_system.h"
#include "tests/addin/addin_fixture.h"

namespace scrivlet {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

class DSAddinTest : public testing::AddinTest {};

const std::string kAddScrivlet =
    "AddCommand Scrivlet\nScrivlet Util\nScrivlet Util\nScrivlet Util Scrivlet 0 7";
const std::string kAddCustomizeDoc =
    "AddCommand CustomizeDoc\nCustomize Documentation\nCustomize Documentation\n"
    "Customize Documentation CustomizeDoc 1 7";

TEST_F(DSAddinTest, ConnectingRegistersBothCommandsAndAddsButtonsOnlyForExactlyMinusOne) {
  const struct Row {
    std::int16_t bFirstTime;
    bool buttons;
  } rows[] = {{-1, true}, {0, false}, {1, false}, {2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bFirstTime);
    app->calls.clear();
    gApp.reset();
    gDocTags.reset();
    DSAddin addin;

    EXPECT_EQ(connect(addin, row.bFirstTime), -1);

    std::vector<std::string> expected = {"Advise", "Debugger", "SetAddInInfo 0 1 2 7",
                                         kAddScrivlet, kAddCustomizeDoc};
    if (row.buttons) {
      expected.push_back("AddCommandBarButton 1 Scrivlet 7");
      expected.push_back("AddCommandBarButton 1 CustomizeDoc 7");
    }
    expected.push_back("Path");  // the tag set's loading, last
    EXPECT_THAT(app->calls, ElementsAreArray(expected));
    EXPECT_EQ(gApp, app);
    EXPECT_EQ(addin.m_cookie(), 7);
    ASSERT_NE(addin.m_commands(), nullptr);
    EXPECT_EQ(app->addInInfoCommands, addin.m_commands());
    EXPECT_EQ(addin.m_commands()->m_app(), app);
    EXPECT_EQ(addin.m_commands()->m_debugger(), app->debugger);
    EXPECT_THAT(app->sinks, ElementsAre(addin.m_commands().get()));
    ASSERT_NE(gDocTags, nullptr);
    EXPECT_EQ(gDocTags->Tags().Count(), 6);
    addin.IDSAddIn_OnDisconnection(0);
  }
}

TEST_F(DSAddinTest, TheCommandStringsSeparateTheirPartsWithLineFeeds) {
  EXPECT_EQ(kScrivletCommandString.substr(8, 1), u"\n");
  EXPECT_EQ(String(kScrivletCommandString),
            String(u"Scrivlet") + char16_t(10) + u"Scrivlet Util" + char16_t(10) + u"Scrivlet Util" +
                char16_t(10) + u"Scrivlet Util");
  EXPECT_EQ(String(kCustomizeDocCommandString),
            String(u"CustomizeDoc") + char16_t(10) + u"Customize Documentation" + char16_t(10) +
                u"Customize Documentation" + char16_t(10) + u"Customize Documentation");
}

TEST_F(DSAddinTest, TheModuleHandleGoesToSetAddInInfo) {
  setModuleIdentity({u"Scrivlet", 0x10000000});
  DSAddin addin;
  connect(addin);
  setModuleIdentity({});
  EXPECT_THAT(app->calls, Contains("SetAddInInfo 268435456 1 2 7"));
}

TEST_F(DSAddinTest, ACookieThatDoesNotFitSixteenBitsFailsAfterTheObjectsAreHeld) {
  const struct Row {
    std::int32_t cookie;
    bool fits;
  } rows[] = {{40000, false}, {32768, false}, {-32769, false}, {32767, true}, {-32768, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cookie);
    app->calls.clear();
    gApp.reset();
    gDocTags.reset();
    DSAddin addin;
    if (row.fits) {
      EXPECT_EQ(addin.IDSAddIn_OnConnection(app, -1, row.cookie), -1);
      EXPECT_EQ(addin.m_cookie(), row.cookie);
      EXPECT_NE(gDocTags, nullptr);
      addin.IDSAddIn_OnDisconnection(0);
      continue;
    }
    try {
      addin.IDSAddIn_OnConnection(app, -1, row.cookie);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.number(), 6);
      EXPECT_EQ(error.description(), u"Overflow");
    }
    EXPECT_THAT(app->calls, ElementsAre("Advise", "Debugger"));
    ASSERT_NE(addin.m_commands(), nullptr);
    EXPECT_EQ(addin.m_commands()->m_app(), app);
    EXPECT_EQ(addin.m_commands()->m_debugger(), app->debugger);
    EXPECT_EQ(gApp, app);
    EXPECT_EQ(app->addInInfoCommands, nullptr);
    EXPECT_EQ(gDocTags, nullptr);
    EXPECT_THAT(traceFile(), IsEmpty());
  }
}

TEST_F(DSAddinTest, WithoutAnApplicationTheConnectionFailsBeforeSettingGApp) {
  gApp.reset();
  DSAddin addin;
  try {
    addin.IDSAddIn_OnConnection(nullptr, -1, kCookie);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 91);
  }
  EXPECT_EQ(gApp, nullptr);
  EXPECT_EQ(gDocTags, nullptr);
}

TEST_F(DSAddinTest, DescriptionIsEmpty) { EXPECT_EQ(DSAddin().Description(), u""); }

TEST_F(DSAddinTest, DisconnectingEndsTheSubscriptionAndReleasesTheCommandsButKeepsTheGlobals) {
  DSAddin addin;
  connect(addin);
  const std::weak_ptr<Commands> commands = addin.m_commands();
  app->addInInfoCommands.reset();  // what the IDE held of it
  app->calls.clear();

  addin.IDSAddIn_OnDisconnection(0);

  EXPECT_THAT(app->sinks, IsEmpty());
  EXPECT_THAT(app->calls, Contains("Unadvise"));
  EXPECT_EQ(addin.m_commands(), nullptr);
  EXPECT_TRUE(commands.expired());
  EXPECT_EQ(gApp, app);
  EXPECT_NE(gDocTags, nullptr);
  EXPECT_EQ(addin.m_cookie(), 7);
}

TEST_F(DSAddinTest, DisconnectingWithoutAShutdownSavesTheTagSet) {
  DSAddin addin;
  connect(addin);
  setVal(u"Param", u"@param");
  files->lines.clear();

  addin.IDSAddIn_OnDisconnection(0);

  EXPECT_THAT(traceEntries(), Contains(u"save()|Start"));
  EXPECT_EQ(tagFile()->Tags().Item(u"Param")->Val(), u"@param");
}

TEST_F(DSAddinTest, DisconnectingAfterTheShutdownSavesNothingMore) {
  DSAddin addin;
  connect(addin);
  app->fireBeforeApplicationShutDown();
  ASSERT_EQ(gDocTags, nullptr);
  files->lines.clear();

  addin.IDSAddIn_OnDisconnection(-1);

  EXPECT_THAT(traceFile(), IsEmpty());
  EXPECT_THAT(app->sinks, IsEmpty());
}

TEST_F(DSAddinTest, AFailingSaveStillEndsTheConnectionThenFailsTheDisconnection) {
  DSAddin addin;
  connect(addin);
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");

  try {
    addin.IDSAddIn_OnDisconnection(0);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
  }

  EXPECT_EQ(addin.m_commands(), nullptr);
  EXPECT_THAT(app->sinks, IsEmpty());
  EXPECT_NE(gDocTags, nullptr);
}

// The trace's own failure need not be an Error: the save reports it as one, and the
// subscription still ends first.
TEST_F(DSAddinTest, ASaveFailingWithoutAnErrorStillEndsTheConnection) {
  DSAddin addin;
  connect(addin);
  setFileSystemObjectFactory([]() -> std::unique_ptr<IFileSystemObject> { throw std::bad_alloc(); });

  try {
    addin.IDSAddIn_OnDisconnection(0);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 7);
  }

  EXPECT_EQ(addin.m_commands(), nullptr);
  EXPECT_THAT(app->sinks, IsEmpty());
}

TEST_F(DSAddinTest, AfterAFailedShutdownTheDisconnectionDoesNotSaveAgain) {
  DSAddin addin;
  connect(addin);
  setVal(u"Param", u"@param");
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  EXPECT_THROW(app->fireBeforeApplicationShutDown(), Error);
  ASSERT_NE(gDocTags, nullptr);
  const auto outputAfterShutdown = app->output.size();

  addin.IDSAddIn_OnDisconnection(-1);

  EXPECT_EQ(app->output.size(), outputAfterShutdown);
  EXPECT_EQ(addin.m_commands(), nullptr);
  files->openFailure.reset();
  EXPECT_EQ(tagFile()->Tags().Item(u"Param")->Val(), u"");
}

TEST_F(DSAddinTest, ReconnectingMakesNewCommandsRegistersAgainAndReloadsTheTagFile) {
  DSAddin addin;
  connect(addin, -1);
  const auto firstCommands = addin.m_commands();
  const auto firstTags = gDocTags;
  addin.IDSAddIn_OnDisconnection(0);
  {
    // Someone else changes the file while the add-in is away.
    auto other = tagFile();
    other->Tags().Item(u"DocEnd")->setVal(u"**/");
    other->save();
  }
  app->calls.clear();

  EXPECT_EQ(connect(addin, 0), -1);

  ASSERT_NE(addin.m_commands(), nullptr);
  EXPECT_NE(addin.m_commands(), firstCommands);
  EXPECT_EQ(app->addInInfoCommands, addin.m_commands());
  EXPECT_THAT(app->sinks, ElementsAre(addin.m_commands().get()));
  EXPECT_THAT(app->calls, Contains(kAddScrivlet));
  EXPECT_THAT(app->calls, Contains(kAddCustomizeDoc));
  EXPECT_THAT(app->calls, Not(Contains("AddCommandBarButton 1 Scrivlet 7")));
  EXPECT_NE(gDocTags, firstTags);
  EXPECT_EQ(val(u"DocEnd"), u"**/");
}

TEST_F(DSAddinTest, DisconnectingWhatWasNeverConnectedFails) {
  DSAddin addin;
  try {
    addin.IDSAddIn_OnDisconnection(0);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 91);
  }
}

}  // namespace
}  // namespace scrivlet
