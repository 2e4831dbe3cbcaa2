#include "platform/standin_ide/drive_c.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// An environment variable set or unset for one test, then as it was.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDriveC, ComesFromTheEnvironmentElseTheHomeFolderNeverTheCurrentFolder) {
  const EnvironmentVariable noDriveC("SCRIVLET_DRIVE_C", nullptr);
  {
    const EnvironmentVariable home("HOME", "/home/someone");
    EXPECT_EQ(defaultDriveCRoot(), std::filesystem::path("/home/someone/.scrivlet/drive_c"));
    const EnvironmentVariable given("SCRIVLET_DRIVE_C", "/elsewhere/c");
    EXPECT_EQ(defaultDriveCRoot(), std::filesystem::path("/elsewhere/c"));
  }
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
    const EnvironmentVariable unset("HOME", home);
    EXPECT_EQ(defaultDriveCRoot(), std::filesystem::path(user->pw_dir) / ".scrivlet" / "drive_c");
  }
}

}  // namespace
}  // namespace scrivlet::standin
