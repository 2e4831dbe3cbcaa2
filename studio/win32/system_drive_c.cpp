// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/system_drive_c.h"

#include <windows.h>

#include <optional>

#include "platform/win32/handles/unique_handle.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

struct FolderIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  bool operator==(const FolderIdentity& other) const {
    return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

std::optional<FolderIdentity> identityOf(const std::filesystem::path& folder) {
  const win32::FileHandle handle(
      CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!handle || !GetFileInformationByHandle(handle.get(), &information) ||
      !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return FolderIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                        information.nFileIndexLow};
}

}  // namespace

void checkSystemDriveC(const std::filesystem::path& root) {
  const auto given = identityOf(root);
  const auto driveC = identityOf(kSystemDriveCRoot);
  if (!given || !driveC || !(*given == *driveC)) {
    throw HostError("--drive-c: studio.exe works on the system's drive C; '" + root.u8string() +
                    "' is not its root (leave the option out, or name C:\\)");
  }
}

}  // namespace scrivlet::studio
