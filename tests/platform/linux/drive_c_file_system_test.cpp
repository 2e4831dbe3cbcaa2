#include "platform/linux/drive_c_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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
  // One line appended as the trace appends it, through a new object of the factory.
  static void append(const String& path, const String& line) {
    auto stream = createFileSystemObject()->OpenTextFile(path, kForAppending, true, kTristateFalse);
    stream->WriteLine(line);
    stream->Close();
  }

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
            "Method: p     Message: caf\xE9 \x80 ? ??\r\nnext\r\n");
}

// A line of megabytes goes in parts: the file gets its bytes as a short line's, whatever
// falls at the parts' edges, and its CR LF once.
TEST_F(DriveCFileSystemTest, ALineOfMegabytesIsAppendedByteForByte) {
  String line(3 * (1 << 20) + 5, u'x');
  std::string bytes(line.size(), 'x');
  for (const std::size_t at : {std::size_t{0}, std::size_t{(1 << 20) - 1}, std::size_t{1 << 20}, line.size() - 1}) {
    line[at] = u'\u00E9';
    bytes[at] = '\xE9';
  }
  line[(2 << 20) - 1] = u'\u20AC';
  bytes[(2 << 20) - 1] = '\x80';
  line[2 << 20] = u'\u4E00';
  bytes[2 << 20] = '?';
  append(u"C:\\AddInLog.txt", u"short");
  append(u"C:\\AddInLog.txt", line);
  append(u"C:\\AddInLog.txt", u"");
  EXPECT_TRUE(readBytes(traceFilePath()) == "short\r\n" + bytes + "\r\n\r\n");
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

// The objects of one factory share the host name of the file opened last: each path still
// reaches its own file, and a path that maps to none fails every time it is asked for.
TEST_F(DriveCFileSystemTest, EachPathReachesItsOwnFileThoughTheObjectsShareWhatWasOpened) {
  std::filesystem::create_directory(folder.path() / "sub");
  expectErrorNumber([&] { append(u"", u"x"); }, 76, u"Path not found");
  append(u"C:\\AddInLog.txt", u"1");
  append(u"C:\\sub\\other.txt", u"2");
  expectErrorNumber([&] { append(u"D:\\AddInLog.txt", u"x"); }, 76, u"Path not found");
  append(u"C:\\AddInLog.txt", u"3");
  expectErrorNumber([&] { append(u"D:\\AddInLog.txt", u"x"); }, 76, u"Path not found");
  expectErrorNumber([&] { append(u"", u"x"); }, 76, u"Path not found");

  EXPECT_EQ(readBytes(traceFilePath()), "1\r\n3\r\n");
  EXPECT_EQ(readBytes(folder.path() / "sub" / "other.txt"), "2\r\n");
}

// The file is opened from its folder, held from the first line on: a folder removed and
// made again (a drive C installed afresh while a language server runs) gets the next line.
TEST_F(DriveCFileSystemTest, AFolderMadeAgainGetsTheNextLine) {
  const auto sub = folder.path() / "sub";
  std::filesystem::create_directory(sub);
  append(u"C:\\sub\\log.txt", u"1");
  std::filesystem::remove_all(sub);
  expectErrorNumber([&] { append(u"C:\\sub\\log.txt", u"x"); }, 76, u"Path not found");
  std::filesystem::create_directory(sub);
  append(u"C:\\sub\\log.txt", u"2");
  append(u"C:\\sub\\log.txt", u"3");
  EXPECT_EQ(readBytes(sub / "log.txt"), "2\r\n3\r\n");
}

TEST_F(DriveCFileSystemTest, AStreamWritesAfterItsObjectAndFactoryAreGone) {
  auto stream = createFileSystemObject()->OpenTextFile(u"C:\\AddInLog.txt", kForAppending, true, kTristateFalse);
  setFileSystemObjectFactory({});
  stream->WriteLine(u"a long line, longer than the one before it");
  stream->WriteLine(u"short");
  stream->Close();
  EXPECT_EQ(readBytes(traceFilePath()), "a long line, longer than the one before it\r\nshort\r\n");
}

// A FIFO would hang the trace or hand its lines to whoever reads it, a device swallow them:
// each fails at once, as a folder does, and nothing reaches it.
TEST_F(DriveCFileSystemTest, ASpecialFileInItsPlaceIsPermissionDeniedAndGetsNothing) {
  const auto fifo = [&] { ASSERT_EQ(::mkfifo(traceFilePath().c_str(), 0644), 0); };
  const auto linkTo = [&](const char* device) {
    return [this, device] { std::filesystem::create_symlink(device, traceFilePath()); };
  };
  struct Row {
    const char* name;
    std::function<void()> make;
    bool read;  // a FIFO held open for reading
  } rows[] = {
      {"a FIFO no one reads", fifo, false},
      {"a FIFO that is read", fifo, true},
      {"a link to /dev/null", linkTo("/dev/null"), false},
      {"a link to /dev/full", linkTo("/dev/full"), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(traceFilePath());
    row.make();
    const int reader = row.read ? ::open(traceFilePath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;

    expectErrorNumber([] { appendLogLine(u"x"); }, 70, u"Permission denied");

    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0);
      ::close(reader);
    }
  }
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
