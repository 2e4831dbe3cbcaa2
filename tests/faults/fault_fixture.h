#pragma once
// A drive C of the test's own with the IDE folder and its tag file in place, and runs of
// the studio binary on it, each bounded by a process timeout.
//   writeTagFile(bytes);
//   auto run = script("connect\nshutdown\ndisconnect\n");
//   EXPECT_EQ(readBytes(tagFile()), bytes);

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/studio/studio_child.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::testing {

inline constexpr char kIdeFolder[] =
    "C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98\\Bin";
inline constexpr char kSignature[] = "bool func(int nF, int nS);";

class StudioFaults : public ::testing::Test {
 protected:
  StudioFaults();

  std::filesystem::path driveC() const { return folder_.path() / "drive_c"; }
  std::filesystem::path ideFolder() const {
    return driveC() / "Program Files" / "Microsoft Visual Studio" / "Common" / "MSDev98" / "Bin";
  }
  std::filesystem::path tagFile() const { return ideFolder() / "ScrivletINI.xml"; }
  std::filesystem::path traceFile() const { return driveC() / "AddInLog.txt"; }

  std::filesystem::path write(const std::string& name, const std::string& bytes) const;
  void writeTagFile(const std::string& bytes) const { writeBytes(tagFile(), bytes); }

  ChildRun studio(std::vector<std::string> args, ChildLimits limits = {}) const;
  ChildRun script(const std::string& text, ChildLimits limits = {}) const;

  // The box of a save that failed for `cause`, as standard error shows it.
  static std::string notSavedBox(const std::string& cause) {
    return std::string("Message box: Scrivlet\nThe tags were not saved to ") + kIdeFolder + "\\ScrivletINI.xml:\n" +
           cause + "\n[OK]\n";
  }
  // The line of the add-in's failure that comes with it, after `call` (and a script line's "session.txt:N: ").
  static std::string notSavedFailure(const std::string& call, const std::string& number, const std::string& cause) {
    return call + " failed: error " + number + " from Scrivlet: The tags were not saved to " + kIdeFolder +
           "\\ScrivletINI.xml: " + cause + "\n";
  }

  // "Method: <procedure>     Message: <message>", as the Output window shows it.
  static std::string outputLine(const std::string& procedure, const std::string& message) {
    return "Method: " + procedure + "     Message: " + message + "\n";
  }

 private:
  TempFolder folder_;
};

// The installed tag file: the six tags in order, empty values.
std::string installedTagFile();

}  // namespace scrivlet::testing
