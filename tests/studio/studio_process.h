#pragma once
// Runs the studio binary as a user would, capturing what it writes.
//   auto run = runStudio({"--drive-c", c, "document", file, "--line", "1"});
//   run.status == 0; run.out == ""; run.err holds the Output window

#include <string>
#include <vector>

#include "tests/studio/studio_child.h"

namespace scrivlet::testing {

using StudioRun = ChildRun;

// `environment` entries ("NAME=value") are added to the test's own environment, without
// SCRIVLET_DRIVE_C unless given.
inline StudioRun runStudio(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment = {}) {
  ChildLimits limits;
  limits.environment = environment;
  return StudioChild(args, limits).wait();
}

}  // namespace scrivlet::testing
