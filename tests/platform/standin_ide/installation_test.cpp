#include "platform/standin_ide/installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/error.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::standin {
namespace {

using scrivlet::testing::readBytes;

TEST(Installation, MakesAMissingIdeFolderWithTheInstalledTagFileOnce) {
  scrivlet::testing::TempFolder folder;
  const DriveC driveC(folder.path());
  const String idePath = u"C:\\Program Files\\X\\Bin";
  const auto tagFile = folder.path() / "Program Files" / "X" / "Bin" / "ScrivletINI.xml";

  EXPECT_TRUE(installIfMissing(driveC, idePath));
  EXPECT_EQ(readBytes(tagFile), std::string(installedTagFile()));

  scrivlet::testing::writeBytes(tagFile, "edited");
  EXPECT_FALSE(installIfMissing(driveC, idePath));
  EXPECT_EQ(readBytes(tagFile), "edited");
}

TEST(Installation, TheInstalledTagFileHoldsTheSixTagsInOrderWithEmptyValues) {
  const std::string file(installedTagFile());
  std::size_t at = 0;
  for (const char* name : {"General", "DocStart", "Param", "RetVal", "SeeAlso", "DocEnd"}) {
    SCOPED_TRACE(name);
    const auto tag = file.find(std::string("Name=\"") + name + "\" Val=\"\"", at);
    ASSERT_NE(tag, std::string::npos);
    at = tag;
  }
  EXPECT_EQ(file.rfind("<?xml", 0), 0u);
}

TEST(Installation, AnExistingFolderWithoutTheFileIsLeftAlone) {
  scrivlet::testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "IDE");
  EXPECT_FALSE(installIfMissing(DriveC(folder.path()), u"C:\\IDE"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "IDE" / "ScrivletINI.xml"));
}

TEST(Installation, RemovesWhatAKilledInstallationLeftAndKeepsWhatARunningOneBuilds) {
  scrivlet::testing::TempFolder folder;
  const auto parent = folder.path() / "Program Files" / "X";
  const auto leftBy = [&](unsigned long process) {
    const auto staged = parent / (".Bin." + std::to_string(process) + ".1.tmp");
    std::filesystem::create_directories(staged);
    scrivlet::testing::writeBytes(staged / "ScrivletINI.xml", "<Tags");
    return staged;
  };
  const auto ofNoProcess = leftBy(4194305);  // above the highest process id Linux hands out
  const auto ofARunningOne = leftBy(static_cast<unsigned long>(::getppid()));

  EXPECT_TRUE(installIfMissing(DriveC(folder.path()), u"C:\\Program Files\\X\\Bin"));

  EXPECT_FALSE(std::filesystem::exists(ofNoProcess));
  EXPECT_EQ(scrivlet::testing::readBytes(ofARunningOne / "ScrivletINI.xml"), "<Tags");
  EXPECT_EQ(scrivlet::testing::readBytes(parent / "Bin" / "ScrivletINI.xml"), std::string(installedTagFile()));
}

TEST(Installation, AFolderThatCannotBeMadeFails) {
  scrivlet::testing::TempFolder folder;
  scrivlet::testing::writeBytes(folder.path() / "Program Files", "a file in the way");
  EXPECT_THROW(installIfMissing(DriveC(folder.path()), u"C:\\Program Files\\X"),
               std::filesystem::filesystem_error);
  EXPECT_THROW(installIfMissing(DriveC(folder.path()), u"D:\\X"), Error);
}

}  // namespace
}  // namespace scrivlet::standin
