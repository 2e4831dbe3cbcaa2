#pragma once
// Fixture for core tests: a FakeApplication in gApp and the trace file in memory.
// TearDown clears every global, so tests do not leak state into each other.
//   EXPECT_THAT(traceFile(), ElementsAre(u"Method: f()     Message: m"));

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/fake_application.h"
#include "tests/support/memory_file_system.h"

namespace scrivlet::testing {

class TracedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lines of C:\AddInLog.txt, in order.
  const std::vector<String>& traceFile() const;
  // The trace lines of the file as (procedure, message) are easier to read in tables:
  // "proc|message" for each line "Method: proc     Message: message".
  std::vector<String> traceEntries() const;

  std::shared_ptr<FakeApplication> app;
  std::shared_ptr<MemoryFiles> files;
};

}  // namespace scrivlet::testing
