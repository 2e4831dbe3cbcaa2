// The first run on a drive C installs the add-in, through the studio binary: whatever stops
// it (a kill, a full disk, another run installing at once), every run sees no program folder
// or a whole one, and the runs after it work.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/standin_ide/installation.h"
#include "tests/studio/studio_child.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kFirstConnection = "Toolbar button added: Scrivlet\n";

class Installation : public ::testing::Test {
 protected:
  fs::path driveC() const { return folder_.path() / "drive_c"; }
  fs::path programFolder() const { return driveC() / "Tools" / "Bin"; }
  fs::path tagFile() const { return programFolder() / "ScrivletINI.xml"; }

  std::vector<std::string> connectOnly() const {
    return {"--drive-c", driveC().string(), "--ide-path", "C:\\Tools\\Bin", "run", session_.string()};
  }

  // What lies beside the program folder, which the installation builds there.
  std::vector<std::string> besideTheProgramFolder() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(programFolder().parent_path(), error), end; !error && it != end;
         it.increment(error)) {
      names.push_back(it->path().filename().string());
    }
    return names;
  }

  // No program folder, or one whose tag file is the installed one whole.
  ::testing::AssertionResult noneOrWhole() const {
    if (!fs::exists(programFolder())) return ::testing::AssertionSuccess();
    if (readBytes(tagFile()) == standin::installedTagFile()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program folder holds [" << readBytes(tagFile()) << "]";
  }

  // A run after the fault: it connects (for the first time if it installs), loads the six
  // tags and leaves the installation whole with nothing beside it.
  void expectANormalRunWorks(bool installs) const {
    const auto run = runStudioChild(connectOnly());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("Message box")));
    EXPECT_THAT(run.err, HasSubstr("Current tag: DocEnd"));
    EXPECT_EQ(run.err.find(kFirstConnection) != std::string::npos, installs) << run.err;
    EXPECT_EQ(readBytes(tagFile()), standin::installedTagFile());
    EXPECT_THAT(besideTheProgramFolder(), ElementsAre("Bin"));
  }

  TempFolder folder_;
  const fs::path session_ = [this] {
    const auto file = folder_.path() / "session.txt";
    writeBytes(file, "connect\ndisconnect\n");
    return file;
  }();
};

TEST_F(Installation, RunsStartedTogetherInstallOnceAndEachReadsTheWholeTagFile) {
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(driveC());
    std::vector<std::unique_ptr<StudioChild>> children;
    for (int i = 0; i < 32; ++i) children.push_back(std::make_unique<StudioChild>(connectOnly()));
    int firstConnections = 0;
    for (auto& child : children) {
      const auto run = child->wait();
      ASSERT_FALSE(run.timedOut);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_THAT(run.err, Not(HasSubstr("Message box"))) << "a run read a tag file not yet whole";
      EXPECT_THAT(run.err, HasSubstr("Current tag: DocEnd"));
      if (run.err.find(kFirstConnection) != std::string::npos) ++firstConnections;
    }
    EXPECT_EQ(firstConnections, 1);
    EXPECT_EQ(readBytes(tagFile()), standin::installedTagFile());
    EXPECT_THAT(besideTheProgramFolder(), ElementsAre("Bin"));
  }
}

// Kills spread over the first run's start: some land before the installation, some during,
// some after it.
TEST_F(Installation, AKilledFirstRunLeavesNoneOrAWholeInstallation) {
  for (int delay = 0; delay < 40; ++delay) {
    SCOPED_TRACE("killed after " + std::to_string(delay * 150) + " microseconds");
    fs::remove_all(driveC());
    {
      StudioChild child(connectOnly());
      std::this_thread::sleep_for(std::chrono::microseconds(delay * 150));
      child.kill();
      ASSERT_FALSE(child.wait().timedOut);
    }
    EXPECT_TRUE(noneOrWhole());
    const bool installed = fs::exists(programFolder());
    expectANormalRunWorks(!installed);
  }
}

// Beside the folder that an installation builds its own in, folders of the same name
// pattern that no installation of this user left: a folder with more in it than an
// installation puts there, a link to a folder, another user's folder. Each stays whole,
// also where that is outside drive C (the program folder is drive C itself).
TEST_F(Installation, FoldersOfItsPatternThatNoInstallationLeftStay) {
  const auto newRoot = folder_.path() / "newroot";
  const auto outside = folder_.path() / "outside";
  fs::create_directories(outside / "precious");
  writeBytes(outside / "precious" / "file", "precious");
  const auto foreign = folder_.path() / ".newroot.3999999.1.tmp";
  fs::create_directories(foreign / "precious");
  writeBytes(foreign / "precious" / "file", "precious");
  writeBytes(foreign / "ScrivletINI.xml", "precious");
  fs::create_directory_symlink(outside, folder_.path() / ".newroot.3999999.2.tmp");
  fs::create_directories(folder_.path() / ".newroot.3999999.3.tmp");
  writeBytes(folder_.path() / ".newroot.3999999.3.tmp" / "ScrivletINI.xml", "another user's");
  const bool asRoot = ::geteuid() == 0 &&
                      ::chown((folder_.path() / ".newroot.3999999.3.tmp").c_str(), 65534, 65534) == 0;
  // What a killed installation of this user leaves: its tag file, and that file's replacement.
  const auto killed = folder_.path() / ".newroot.3999999.4.tmp";
  fs::create_directories(killed);
  writeBytes(killed / "ScrivletINI.xml", "<Tags");
  writeBytes(killed / ".ScrivletINI.xml.3999999.1.tmp", "<Ta");

  const auto run = runStudioChild({"--drive-c", newRoot.string(), "--ide-path", "C:\\", "run", session_.string()});

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readBytes(newRoot / "ScrivletINI.xml"), standin::installedTagFile());
  EXPECT_EQ(readBytes(foreign / "precious" / "file"), "precious");
  EXPECT_EQ(readBytes(foreign / "ScrivletINI.xml"), "precious") << "in a folder that is not all an installation's";
  EXPECT_TRUE(fs::is_symlink(folder_.path() / ".newroot.3999999.2.tmp"));
  EXPECT_EQ(readBytes(outside / "precious" / "file"), "precious");
  EXPECT_EQ(fs::exists(folder_.path() / ".newroot.3999999.3.tmp" / "ScrivletINI.xml"), asRoot) << "another user's";
  EXPECT_FALSE(fs::exists(killed)) << "what this user's killed installation left";
}

// A file system of 64 KiB of its own, filled to the last byte; mounting needs root.
class FullFileSystem {
 public:
  explicit FullFileSystem(const fs::path& where) : where_(where) {
    fs::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_) return;
    std::ofstream filler(where / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  ~FullFileSystem() {
    if (mounted_) ::umount(where_.c_str());
  }
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  void free() { fs::remove(where_ / "filler"); }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST_F(Installation, AFirstRunOnAFullDiskInstallsNothingAndTheRunAfterItInstalls) {
  FullFileSystem full(driveC());
  if (!full.mounted()) GTEST_SKIP() << "mounting a small file system needs root";

  const auto run = runStudioChild(connectOnly());

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(": cannot install the add-in: "));
  EXPECT_THAT(run.err, HasSubstr("No space left on device"));
  EXPECT_FALSE(fs::exists(programFolder()));
  EXPECT_THAT(besideTheProgramFolder(), ElementsAre()) << "something half-made was left";

  full.free();
  expectANormalRunWorks(true);
}

}  // namespace
}  // namespace scrivlet::testing
