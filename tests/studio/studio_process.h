#pragma once
// Runs the studio binary as a user would, capturing what it writes.
//   auto run = runStudio({"--drive-c", c, "document", file, "--line", "1"});
//   run.status == 0; run.out == ""; run.err holds the Output window

#include <filesystem>
#include <string>
#include <vector>

namespace scrivlet::testing {

struct StudioRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `environment` entries ("NAME=value") are added to the test's own environment, without
// SCRIVLET_DRIVE_C unless given.
StudioRun runStudio(const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {});

}  // namespace scrivlet::testing
