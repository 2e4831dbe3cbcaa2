#include "platform/standin/drive_c.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace scrivlet::standin {
namespace {

TEST(DriveC, MapsWindowsPathsIntoItsFolder) {
  const DriveC drive("/root/c");
  struct Row {
    String windows;
    std::string host;
  } rows[] = {
      {u"C:\\AddInLog.txt", "/root/c/AddInLog.txt"},
      {u"c:/a/b.txt", "/root/c/a/b.txt"},
      {u"C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98\\Bin\\ScrivletINI.xml",
       "/root/c/Program Files/Microsoft Visual Studio/Common/MSDev98/Bin/ScrivletINI.xml"},
      {u"C:\\a\\\\.\\b", "/root/c/a/b"},
      {u"C:\\..\\..\\etc\\passwd", "/root/c/etc/passwd"},
      {u"C:\\a\\..\\..\\b", "/root/c/b"},
      {u"C:\\caf\u00E9", "/root/c/caf\xC3\xA9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.host);
    EXPECT_EQ(drive.hostPath(row.windows).string(), row.host);
  }
}

TEST(DriveC, PathsOffDriveCAreNotFound) {
  const DriveC drive("/root/c");
  for (const String path : {u"D:\\x", u"x.txt", u"\\\\server\\share\\x", u"C:", u""}) {
    SCOPED_TRACE(toUtf8(path));
    try {
      drive.hostPath(path);
      ADD_FAILURE() << "mapped";
    } catch (const Error& error) {
      EXPECT_EQ(error.number(), 76);
      EXPECT_EQ(error.description(), u"Path not found");
    }
  }
}

}  // namespace
}  // namespace scrivlet::standin
