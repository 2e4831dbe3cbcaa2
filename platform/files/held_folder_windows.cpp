// Windows only: HeldFolder by ntdll's NtCreateFile and NtSetInformationFile, whose
// RootDirectory names the folder by handle; both are on every system from Windows NT 3.1 on,
// looked up at run time since the import library of mingw-w64 gives no ntdll to link.
#include "platform/files/held_folder_windows.h"

#include <winternl.h>

#include <cstddef>

namespace scrivlet::files {
namespace {

using NtCreate = NTSTATUS(WINAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                                     ULONG, ULONG, ULONG, PVOID, ULONG);
using SetInformationFile = NTSTATUS(WINAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);
using StatusToError = ULONG(WINAPI*)(NTSTATUS);

struct Ntdll {
  NtCreate create = nullptr;
  SetInformationFile setInformation = nullptr;
  StatusToError toError = nullptr;
};

const Ntdll& ntdll() {
  static const Ntdll calls = [] {
    const HMODULE module = GetModuleHandleW(L"ntdll.dll");
    Ntdll found;
    if (!module) return found;
    found.create = reinterpret_cast<NtCreate>(reinterpret_cast<void (*)()>(GetProcAddress(module, "NtCreateFile")));
    found.setInformation = reinterpret_cast<SetInformationFile>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "NtSetInformationFile")));
    found.toError =
        reinterpret_cast<StatusToError>(reinterpret_cast<void (*)()>(GetProcAddress(module, "RtlNtStatusToDosError")));
    return found;
  }();
  return calls;
}

DWORD errorOf(NTSTATUS status) {
  return status >= 0 ? ERROR_SUCCESS : ntdll().toError ? ntdll().toError(status) : ERROR_GEN_FAILURE;
}

// The classes of NtSetInformationFile, and the rename's variable-length record.
constexpr int kFileRenameInformation = 10;
constexpr int kFileDispositionInformation = 13;
constexpr ULONG kFileCreate = 2;
constexpr ULONG kFileOpen = 1;
constexpr ULONG kFileOpenReparsePoint = 0x00200000;
constexpr ULONG kFileNonDirectoryFile = 0x00000040;
constexpr ULONG kFileSynchronousIoNonalert = 0x00000020;

struct Rename {
  BOOLEAN replaceIfExists;
  HANDLE rootDirectory;
  ULONG fileNameLength;
  wchar_t fileName[1];
};

UNICODE_STRING unicodeOf(const std::wstring& name) {
  UNICODE_STRING text{};
  text.Buffer = const_cast<wchar_t*>(name.c_str());
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  return text;
}

bool sameFolder(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

win32::FileHandle folderOpened(const std::filesystem::path& folder) {
  const auto name = folder.empty() ? std::filesystem::path(L".") : folder;
  return win32::FileHandle(CreateFileW(name.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

HeldFolder::HeldFolder(const std::filesystem::path& folder) : folder_(folderOpened(folder)) {
  if (folder_ && (!ntdll().create || !ntdll().setInformation)) {
    folder_.reset();
    SetLastError(ERROR_PROC_NOT_FOUND);
  }
}

win32::FileHandle HeldFolder::openedToLookAt(const std::wstring& name) const {
  auto text = unicodeOf(name);
  OBJECT_ATTRIBUTES at;
  InitializeObjectAttributes(&at, &text, OBJ_CASE_INSENSITIVE, folder_.get(), nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE file = INVALID_HANDLE_VALUE;
  const NTSTATUS status =
      ntdll().create(&file, FILE_READ_ATTRIBUTES | SYNCHRONIZE, &at, &io, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, kFileOpen,
                     kFileOpenReparsePoint | kFileSynchronousIoNonalert, nullptr, 0);
  if (status < 0) {
    SetLastError(errorOf(status));
    return win32::FileHandle();
  }
  return win32::FileHandle(file);
}

win32::FileHandle HeldFolder::created(const std::wstring& name, std::vector<char>& access, DWORD attributes,
                                      DWORD& error) const {
  auto text = unicodeOf(name);
  OBJECT_ATTRIBUTES at;
  InitializeObjectAttributes(&at, &text, OBJ_CASE_INSENSITIVE, folder_.get(),
                             access.empty() ? nullptr : access.data());
  IO_STATUS_BLOCK io{};
  HANDLE file = INVALID_HANDLE_VALUE;
  const NTSTATUS status = ntdll().create(&file, GENERIC_READ | GENERIC_WRITE | DELETE | SYNCHRONIZE, &at, &io, nullptr,
                                         attributes, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         kFileCreate,
                                         kFileNonDirectoryFile | kFileSynchronousIoNonalert, nullptr, 0);
  error = errorOf(status);
  return status < 0 ? win32::FileHandle() : win32::FileHandle(file);
}

DWORD HeldFolder::renameOver(HANDLE file, const std::wstring& name, bool replacing) const {
  std::vector<char> record(offsetof(Rename, fileName) + (name.size() + 1) * sizeof(wchar_t));
  auto* head = reinterpret_cast<Rename*>(record.data());
  head->replaceIfExists = replacing;
  head->rootDirectory = folder_.get();
  head->fileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
  name.copy(reinterpret_cast<wchar_t*>(record.data() + offsetof(Rename, fileName)), name.size());
  IO_STATUS_BLOCK io{};
  return errorOf(ntdll().setInformation(file, &io, record.data(), static_cast<ULONG>(record.size()),
                                        kFileRenameInformation));
}

bool HeldFolder::stillNamed(const std::filesystem::path& folder) const {
  const auto now = folderOpened(folder);
  return now && sameFolder(now.get(), folder_.get());
}

DWORD HeldFolder::deleteOpened(HANDLE file) {
  BOOLEAN deleting = TRUE;
  IO_STATUS_BLOCK io{};
  return ntdll().setInformation ? errorOf(ntdll().setInformation(file, &io, &deleting, sizeof deleting,
                                                                  kFileDispositionInformation))
                                : ERROR_PROC_NOT_FOUND;
}

}  // namespace scrivlet::files
