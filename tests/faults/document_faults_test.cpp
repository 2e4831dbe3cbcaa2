// FILE under races and limits, through the studio binary: runs on one FILE at once take
// turns and each header lands; a FILE held past the bound, input beyond the bound and memory
// that runs out are each a status of 2 with FILE as it was; what the stale-temporary cleanup
// finds beside FILE that its own runs did not leave stays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/faults/fault_fixture.h"

namespace scrivlet::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Twelve signatures alike: a header typed above the first or the last leaves the other
// where it was, so two runs document one each whichever runs first.
std::string twelveSignatures() {
  std::string bytes;
  for (int i = 0; i < 12; ++i) bytes += "void f();\n";
  return bytes;
}

std::size_t headersIn(const std::string& bytes) {
  std::size_t headers = 0;
  for (auto at = bytes.find("*/\n"); at != std::string::npos; at = bytes.find("*/\n", at + 1)) ++headers;
  return headers;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DocumentFaults : public StudioFaults {
 protected:
  void SetUp() override { writeTagFile(installedTagFile()); }
};

TEST_F(DocumentFaults, RunsOnOneFileAtOnceTakeTurnsAndEachHeaderLands) {
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto file = write("f.cpp", twelveSignatures());
    std::vector<std::unique_ptr<StudioChild>> runs;
    for (const char* line : {"1", "12"}) {
      runs.push_back(std::make_unique<StudioChild>(
          std::vector<std::string>{"--drive-c", driveC().string(), "-q", "document", file.string(), "--line", line}));
    }
    for (auto& run : runs) {
      const auto ended = run->wait();
      ASSERT_FALSE(ended.timedOut);
      EXPECT_EQ(ended.status, 0) << ended.err;
    }
    EXPECT_EQ(headersIn(readBytes(file)), 2u) << readBytes(file);
  }
}

TEST_F(DocumentFaults, AFileHeldPastTheBoundIsAStatusOfTwoAndStaysAsItWas) {
  const auto file = write("f.cpp", twelveSignatures());
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const auto run = studio({"document", file.string(), "--line", "1"});

  ::close(held);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "studio: cannot lock '" + file.string() + "': another run has held it for 10 seconds\n");
  EXPECT_EQ(readBytes(file), twelveSignatures());
  EXPECT_FALSE(fs::exists(traceFile())) << "the session started";
}

TEST_F(DocumentFaults, InputBeyondTheBoundAndMemoryThatRunsOutAreAStatusOfTwo) {
  // 64 MB of signatures: their text alone, two bytes a character, is more than 160 MB allow.
  std::string big;
  while (big.size() < (64u << 20)) big += "int f(int a);\n";
  const auto file = write("big.cpp", big);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    ChildLimits limits;
    std::string err;
  } rows[] = {
      {"endless standard input", {"document", "-", "--line", "1"}, {}, "studio: cannot read standard input: larger than 1 GiB\n"},
      {"a big file with little memory", {"document", file.string(), "--line", "1"}, {}, "studio: out of memory\n"},
  };
  rows[0].limits.input = "/dev/zero";
  rows[1].limits.memoryLimit = 160u << 20;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.limits.memoryLimit && kAddressSanitizer) {
      std::cout << "skipped: AddressSanitizer reserves more address space than the limit\n";
      continue;
    }

    const auto run = studio(row.args, row.limits);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, row.err);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_TRUE(readBytes(file) == big) << "big.cpp changed";
    EXPECT_FALSE(fs::exists(traceFile())) << "the session started";
  }
  EXPECT_THAT(namesIn(file.parent_path()), ElementsAre("big.cpp", "drive_c"));
}

// Names of the cleanup's own pattern, of a process id that runs nowhere, that no run of
// this user left: a folder (with what is in it), a link and what it links to, another
// user's file. Each stays, and the document is written beside them.
TEST_F(DocumentFaults, WhatTheCleanupFindsThatItsOwnRunsDidNotLeaveStays) {
  const auto file = write("a.cpp", "void f();\n");
  const auto folder = file.parent_path();
  const auto elsewhere = write("elsewhere.txt", "precious");
  fs::create_directories(folder / ".a.cpp.3999999.1.tmp" / "precious");
  writeBytes(folder / ".a.cpp.3999999.1.tmp" / "precious" / "file", "precious");
  fs::create_symlink(elsewhere, folder / ".a.cpp.3999999.2.tmp");
  writeBytes(folder / ".a.cpp.3999999.3.tmp", "another user's");
  const bool asRoot = ::geteuid() == 0 && ::chown((folder / ".a.cpp.3999999.3.tmp").c_str(), 65534, 65534) == 0;
  writeBytes(folder / ".a.cpp.3999999.4.tmp", "a killed run's");

  const auto run = studio({"-q", "document", file.string(), "--line", "1"});

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(headersIn(readBytes(file)), 1u);
  EXPECT_EQ(readBytes(folder / ".a.cpp.3999999.1.tmp" / "precious" / "file"), "precious");
  EXPECT_TRUE(fs::is_symlink(folder / ".a.cpp.3999999.2.tmp"));
  EXPECT_EQ(readBytes(elsewhere), "precious");
  EXPECT_EQ(fs::exists(folder / ".a.cpp.3999999.3.tmp"), asRoot) << "another user's file";
  EXPECT_FALSE(fs::exists(folder / ".a.cpp.3999999.4.tmp")) << "what this user's killed run left";
}

}  // namespace
}  // namespace scrivlet::testing
