#include "platform/standin/installation.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tags/c_doc_tags.h"

namespace scrivlet::standin {
namespace {

constexpr char kInstalledTagFile[] = {
#include "installed_tag_file.inc"
};

}  // namespace

std::string_view installedTagFile() { return {kInstalledTagFile, sizeof kInstalledTagFile}; }

bool installIfMissing(const DriveC& driveC, const String& idePath) {
  namespace fs = std::filesystem;
  const auto folder = driveC.hostPath(idePath);
  if (fs::exists(folder)) return false;
  fs::create_directories(folder);
  const auto file = folder / fs::u8path(toUtf8(kTagFileName));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto bytes = installedTagFile();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    throw fs::filesystem_error("cannot write the tag file", file,
                               std::error_code(errno ? errno : EIO, std::generic_category()));
  }
  return true;
}

}  // namespace scrivlet::standin
