#pragma once
// A drive C and a work folder of the test's own for runs of the studio binary.
//   auto file = write("a.cpp", "bool func(int nF, int nS);\r\n");
//   auto run = studio({"document", file, "--line", "1"});   // with --drive-c driveC()
//   traceFile() == trace({{"init()", "xmlfile: ..."}, ...})

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/studio/studio_process.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::testing {

inline constexpr char kSpecLine[] = "bool func(int nF, int nS);";

class StudioTest : public ::testing::Test {
 protected:
  std::filesystem::path driveC() const { return folder.path() / "drive_c"; }
  std::filesystem::path ideFolder() const {
    return driveC() / "Program Files" / "Microsoft Visual Studio" / "Common" / "MSDev98" / "Bin";
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto file = folder.path() / name;
    writeBytes(file, bytes);
    return file;
  }
  StudioRun studio(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--drive-c", driveC().string()});
    return runStudio(args);
  }
  std::string traceFile() const { return readBytes(driveC() / "AddInLog.txt"); }

  // The trace file's bytes for these (procedure, message) lines.
  static std::string trace(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string bytes;
    for (const auto& [procedure, message] : lines) {
      bytes += "Method: " + procedure + "     Message: " + message + "\r\n";
    }
    return bytes;
  }

  TempFolder folder;
};

}  // namespace scrivlet::testing
