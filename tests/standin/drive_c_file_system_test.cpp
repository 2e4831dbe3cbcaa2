#include "platform/standin/drive_c_file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "addin/mglobal.h"
#include "diagnostics/trace_log.h"
#include "tests/support/temp_folder.h"
#include "tests/support/traced_test.h"

namespace scrivlet::standin {
namespace {

using scrivlet::testing::readBytes;

class DriveCFileSystemTest : public scrivlet::testing::TracedTest {
 protected:
  void SetUp() override {
    TracedTest::SetUp();
    setFileSystemObjectFactory(driveCFileSystem(DriveC(folder.path())));
  }
  std::filesystem::path traceFilePath() const { return folder.path() / "AddInLog.txt"; }

  scrivlet::testing::TempFolder folder;
};

void expectErrorNumber(const std::function<void()>& step, std::int32_t number,
                       const String& description) {
  try {
    step();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.description(), description);
  }
}

TEST_F(DriveCFileSystemTest, TraceFileBytesAreWindows1252WithCrLfAppendedAcrossRuns) {
  traceLog(u"init()", u"xmlfile: C:\\X\\ScrivletINI.xml");
  EXPECT_EQ(readBytes(traceFilePath()), "Method: init()     Message: xmlfile: C:\\X\\ScrivletINI.xml\r\n");

  // A later run of the IDE appends; a message holding CR LF gives two lines.
  setFileSystemObjectFactory(driveCFileSystem(DriveC(folder.path())));
  traceLog(u"p", u"caf\u00E9 \u20AC \u4E00 \U0001F600\r\nnext");
  EXPECT_EQ(readBytes(traceFilePath()),
            "Method: init()     Message: xmlfile: C:\\X\\ScrivletINI.xml\r\n"
            "Method: p     Message: caf\xE9 \x80 ? ?\r\nnext\r\n");
}

TEST_F(DriveCFileSystemTest, AFileThatCannotBeOpenedRaisesAClearError) {
  std::filesystem::create_directory(folder.path() / "AddInLog.txt");
  expectErrorNumber([] { appendLogLine(u"x"); }, 70, u"Permission denied");

  auto fileSystem = createFileSystemObject();
  expectErrorNumber([&] { fileSystem->OpenTextFile(u"C:\\missing\\log.txt", 8, true, 0); }, 76,
                    u"Path not found");
  expectErrorNumber([&] { fileSystem->OpenTextFile(u"E:\\log.txt", 8, true, 0); }, 76,
                    u"Path not found");
}

TEST_F(DriveCFileSystemTest, AReadOnlyTraceFileIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to read-only files";
  scrivlet::testing::writeBytes(traceFilePath(), "old\r\n");
  std::filesystem::permissions(traceFilePath(), std::filesystem::perms::owner_read);
  expectErrorNumber([] { appendLogLine(u"x"); }, 70, u"Permission denied");
  EXPECT_EQ(readBytes(traceFilePath()), "old\r\n");
}

}  // namespace
}  // namespace scrivlet::standin
