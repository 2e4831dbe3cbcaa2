#include "platform/standin_ide/drive_c.h"

#include <cstdlib>
#include <vector>

#include "platform/standin_ide/file_errors.h"
#include "platform/standin_ide/home_folder.h"

namespace scrivlet::standin {

std::filesystem::path DriveC::hostPath(const String& windowsPath) const {
  const bool onDriveC = windowsPath.size() >= 3 && (windowsPath[0] == u'C' || windowsPath[0] == u'c') &&
                        windowsPath[1] == u':' && (windowsPath[2] == u'\\' || windowsPath[2] == u'/');
  if (!onDriveC) throw pathNotFoundError();
  std::vector<String> parts;
  String part;
  const auto flush = [&] {
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (std::size_t i = 3; i < windowsPath.size(); ++i) {
    const char16_t c = windowsPath[i];
    if (c == u'\\' || c == u'/') {
      flush();
    } else if (c == 0) {
      throw badFileNameError();
    } else {
      part += c;
    }
  }
  flush();
  auto host = root_;
  for (const auto& p : parts) host /= std::filesystem::u8path(toUtf8(p));
  return host;
}

std::optional<std::filesystem::path> defaultDriveCRoot() {
  if (const char* env = std::getenv("SCRIVLET_DRIVE_C"); env && *env) return env;
  const auto home = homeFolder();
  if (home.empty()) return std::nullopt;
  return home / ".scrivlet" / "drive_c";
}

}  // namespace scrivlet::standin
