#pragma once
// Trace sinks that keep nothing, so a benchmark measures the trace's work without its
// storage: the Output window and C:\AddInLog.txt both count the lines and drop them.

#include <cstdint>

namespace scrivlet::bench {

struct TraceCounts {
  std::int64_t outputLines = 0;
  std::int64_t fileLines = 0;
};

// Puts a counting application in gApp and a counting file system in the factory.
TraceCounts& installNullTrace();

}  // namespace scrivlet::bench
