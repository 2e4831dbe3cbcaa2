// Windows only: the operating system's side of replaceFile.
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/file_kind_windows.h"
#include "platform/files/file_reading.h"
#include "platform/files/final_path_windows.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_replacement_system.h"
#include "platform/files/current_user_windows.h"
#include "platform/files/system_message_windows.h"
#include "platform/win32/window/unique_handle.h"

namespace scrivlet::files::system {
namespace {

using win32::FileHandle;
using win32::KernelHandle;

// How many names (hard links) the file has; 1 where it cannot be told.
DWORD linkCount(const std::filesystem::path& file) {
  const auto handle = openedToLookAt(file);
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle.get(), &information)) return 1;
  return information.nNumberOfLinks;
}

FileWriteError systemError(DWORD error) {
  return FileWriteError(systemMessage(error), std::error_code(static_cast<int>(error), std::system_category()));
}

// Who may do what with the file, given to its replacement so that it keeps them, as
// Windows' own file replacement keeps a replaced file's access list. The new file is this
// user's (Win32 gives a file away to no one), so the rights the list grants the old owner
// go to this user: another user's private file is not locked against everyone. Under Wine
// this list stands for the Unix mode, and Wine grants execution in every entry it reads
// from a mode; a source file is not run, so its replacement grants no execution (a mode
// of 0644 stays 0644 instead of becoming 0755).
std::vector<char> accessOf(const std::filesystem::path& file) {
  constexpr SECURITY_INFORMATION kWanted = DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(file.c_str(), kWanted, nullptr, 0, &size);
  std::vector<char> old(size);
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  if (size == 0 || !GetFileSecurityW(file.c_str(), kWanted, old.data(), size, &size) ||
      !GetSecurityDescriptorDacl(old.data(), &present, &dacl, &defaulted) || !present || !dacl ||
      !GetSecurityDescriptorOwner(old.data(), &owner, &defaulted)) {
    return {};
  }
  const auto user = currentUser();
  const PSID self = user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
  const bool givenToSelf = self && owner && !EqualSid(owner, self);
  std::vector<char> list(dacl->AclSize + (self ? GetLengthSid(self) * dacl->AceCount : 0));
  auto* acl = reinterpret_cast<PACL>(list.data());
  if (!InitializeAcl(acl, static_cast<DWORD>(list.size()), ACL_REVISION)) return {};
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* entry = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&entry))) return {};
    if (entry->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      if (!AddAce(acl, ACL_REVISION, MAXDWORD, entry, entry->AceSize)) return {};
      continue;
    }
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry);
    const PSID sid = &allowed->SidStart;
    const DWORD mask = allowed->Mask & ~static_cast<DWORD>(FILE_EXECUTE);
    if (!AddAccessAllowedAceEx(acl, ACL_REVISION, entry->AceFlags, mask,
                               givenToSelf && EqualSid(sid, owner) ? self : sid)) {
      return {};
    }
  }
  SECURITY_DESCRIPTOR absolute{};
  if (!InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE)) {
    return {};
  }
  DWORD relativeSize = 0;
  MakeSelfRelativeSD(&absolute, nullptr, &relativeSize);
  std::vector<char> descriptor(relativeSize);
  if (relativeSize == 0 || !MakeSelfRelativeSD(&absolute, descriptor.data(), &relativeSize)) return {};
  return descriptor;
}

}  // namespace

// A link is followed by opening what it names; the name of what was opened is the target.
std::filesystem::path finalTarget(const std::filesystem::path& file) {
  if (!finalPathKnown()) return file;
  const auto handle = openedToLookAt(file);
  if (handle.get() == INVALID_HANDLE_VALUE || GetFileType(handle.get()) != FILE_TYPE_DISK) return file;
  const auto name = finalPath(handle.get());
  return name.empty() ? file : std::filesystem::path(name);
}

void writeReplacement(const std::filesystem::path& target,
                      const std::function<void(const BlockWriter&)>& writeBlocks) {
  FileKind kind = FileKind::Missing;
  try {
    kind = fileKind(target);
  } catch (const FileReadError& failure) {
    throw FileWriteError(failure.what());
  }
  if (kind == FileKind::Other) throw FileWriteError("not a file");
  std::vector<char> access;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (kind == FileKind::Regular) {
    attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw systemError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY) throw systemError(ERROR_ACCESS_DENIED);
    const DWORD names = linkCount(target);
    if (names > 1) throw partingLinksError(names);
    access = accessOf(target);
    // The attributes a replaced file keeps (hidden, system, archive, not indexed).
    attributes &= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  }
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), access.empty() ? nullptr : access.data(), FALSE};

  static unsigned long counter = 0;
  std::filesystem::path path;
  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    path = replacementName(target, currentProcessId(), ++counter);
    created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW, attributes, nullptr);
    error = created == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (created == INVALID_HANDLE_VALUE) {
    // A folder that lets no new file be made in it is the cause, not the file beside it.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
      throw refusedByFolderError(target.parent_path(), systemMessage(error),
                                 std::error_code(static_cast<int>(error), std::system_category()));
    }
    throw systemError(error);
  }

  FileHandle file(created);
  bool renamed = false;
  try {
    writeBlocks([&](std::string_view bytes) {
      std::size_t done = 0;
      while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) {
          throw systemError(GetLastError());
        }
        done += written;
      }
    });
    if (!FlushFileBuffers(file.get())) throw systemError(GetLastError());
    if (!file.close()) throw systemError(GetLastError());
    if (!MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw systemError(GetLastError());
    }
    renamed = true;
  } catch (...) {
    file.close();
    if (!renamed) DeleteFileW(path.c_str());
    throw;
  }
}

bool renameFolderUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw systemError(error);
}

unsigned long currentProcessId() { return GetCurrentProcessId(); }

bool processRuns(unsigned long id) {
  KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  // Windows XP knows only the wider right and refuses the limited one it has not heard of.
  if (!process && GetLastError() == ERROR_ACCESS_DENIED) {
    process = KernelHandle(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, id));
  }
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return !GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

}  // namespace scrivlet::files::system
