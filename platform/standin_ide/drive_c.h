#pragma once
// Stand-in only: drive C is a folder on this machine, laid out as under Wine. Windows
// paths that the add-in builds are mapped into it.
//   DriveC d("/home/u/.scrivlet/drive_c");
//   d.hostPath(u"C:\\AddInLog.txt") == "/home/u/.scrivlet/drive_c/AddInLog.txt"
//   d.hostPath(u"C:\\..\\x") == ".../drive_c/x"   (as on Windows, ".." stops at the root)
//   d.hostPath(u"D:\\x") throws Error 76 "Path not found"

#include <filesystem>
#include <optional>

#include "core/text.h"

namespace scrivlet::standin {

class DriveC {
 public:
  explicit DriveC(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path hostPath(const String& windowsPath) const;

 private:
  std::filesystem::path root_;
};

// Without --drive-c: $SCRIVLET_DRIVE_C, else ~/.scrivlet/drive_c (the home folder as
// homeFolder() finds it); none when there is no home folder.
std::optional<std::filesystem::path> defaultDriveCRoot();

}  // namespace scrivlet::standin
