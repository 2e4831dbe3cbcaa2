// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/registration.h"

#include <windows.h>

#include <oleauto.h>

#include <optional>
#include <vector>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/registry_key.h"
#include "platform/win32/server_identity.h"
#include "platform/win32/window/unique_handle.h"

namespace scrivlet::win32 {
namespace {

constexpr wchar_t kLibraryVersion[] = L"2.0";

std::wstring addInKey() { return std::wstring(kDevStudioAddInsKey) + L"\\" + kScrivletProgId; }

std::wstring guidText(REFGUID guid) {
  wchar_t text[39];
  StringFromGUID2(guid, text, static_cast<int>(std::size(text)));
  return text;
}

struct RegistryString {
  HKEY root;
  std::wstring key;
  const wchar_t* name;
  std::wstring value;
};

std::vector<RegistryString> serverStrings(const std::wstring& dllPath) {
  const auto addin = L"CLSID\\" + guidText(CLSID_DSAddin);
  const auto commands = L"CLSID\\" + guidText(CLSID_Commands);
  const auto library = guidText(LIBID_Scrivlet);
  return {
      {HKEY_CLASSES_ROOT, addin, nullptr, kScrivletProgId},
      {HKEY_CLASSES_ROOT, addin + L"\\InprocServer32", nullptr, dllPath},
      {HKEY_CLASSES_ROOT, addin + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {HKEY_CLASSES_ROOT, addin + L"\\ProgID", nullptr, kScrivletProgId},
      {HKEY_CLASSES_ROOT, addin + L"\\TypeLib", nullptr, library},
      {HKEY_CLASSES_ROOT, addin + L"\\Version", nullptr, kLibraryVersion},
      {HKEY_CLASSES_ROOT, kScrivletProgId, nullptr, kScrivletProgId},
      {HKEY_CLASSES_ROOT, std::wstring(kScrivletProgId) + L"\\CLSID", nullptr, guidText(CLSID_DSAddin)},
      {HKEY_CLASSES_ROOT, commands, nullptr, L"Scrivlet.Commands"},
      {HKEY_CLASSES_ROOT, commands + L"\\TypeLib", nullptr, library},
      {HKEY_CLASSES_ROOT, commands + L"\\Version", nullptr, kLibraryVersion},
      {HKEY_CURRENT_USER, addInKey(), nullptr, L"1"},
      {HKEY_CURRENT_USER, addInKey(), L"Description",
       L"Types a documentation comment header above the C++ method at the caret"},
      {HKEY_CURRENT_USER, addInKey(), L"DisplayName", L"Scrivlet"},
      {HKEY_CURRENT_USER, addInKey(), L"Filename", dllPath},
  };
}

// Whether `named`, a path the registry holds, is the file at `dllPath`: the same text
// without regard to case, or another name of the same file. A registration that names no
// file is nobody's, and goes with any copy's unregistration.
bool namesThisFile(const std::optional<std::wstring>& named, const std::wstring& dllPath) {
  if (!named || named->empty() || _wcsicmp(named->c_str(), dllPath.c_str()) == 0) return true;
  BY_HANDLE_FILE_INFORMATION files[2]{};
  const std::wstring* paths[2] = {&*named, &dllPath};
  for (int i = 0; i < 2; ++i) {
    const FileHandle file(CreateFileW(paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file || !GetFileInformationByHandle(file.get(), &files[i])) return false;
  }
  return files[0].dwVolumeSerialNumber == files[1].dwVolumeSerialNumber &&
         files[0].nFileIndexHigh == files[1].nFileIndexHigh && files[0].nFileIndexLow == files[1].nFileIndexLow;
}

std::optional<std::wstring> registeredTypeLibrary() {
  Bstr registered;
  if (FAILED(QueryPathOfRegTypeLib(LIBID_Scrivlet, kTypeLibraryMajor, kTypeLibraryMinor, kTypeLibraryLocale,
                                   registered.put()))) {
    return std::nullopt;
  }
  return std::wstring(registered.get(), SysStringLen(registered.get()));
}

}  // namespace

void registerServer(const std::wstring& dllPath) {
  RegistryWrites writes;
  for (const auto& entry : serverStrings(dllPath)) writes.setString(entry.root, entry.key, entry.name, entry.value);
  ComPtr<ITypeLib> library;
  throwIfFailed(LoadTypeLibEx(dllPath.c_str(), REGKIND_NONE, library.put()));
  throwIfFailed(RegisterTypeLib(library.get(), const_cast<LPOLESTR>(dllPath.c_str()), nullptr));
  writes.keep();
}

void unregisterServer(const std::wstring& dllPath) {
  if (namesThisFile(registryString(HKEY_CURRENT_USER, addInKey(), L"Filename"), dllPath)) {
    deleteRegistryTree(HKEY_CURRENT_USER, addInKey());
  }
  const auto addin = L"CLSID\\" + guidText(CLSID_DSAddin);
  if (namesThisFile(registryString(HKEY_CLASSES_ROOT, addin + L"\\InprocServer32", nullptr), dllPath)) {
    deleteRegistryTree(HKEY_CLASSES_ROOT, kScrivletProgId);
    deleteRegistryTree(HKEY_CLASSES_ROOT, L"CLSID\\" + guidText(CLSID_Commands));
    deleteRegistryTree(HKEY_CLASSES_ROOT, addin);
  }
  const auto library = registeredTypeLibrary();
  if (library && namesThisFile(library, dllPath)) {
    throwIfFailed(UnRegisterTypeLib(LIBID_Scrivlet, kTypeLibraryMajor, kTypeLibraryMinor,
                                    kTypeLibraryLocale, SYS_WIN32));
  }
}

}  // namespace scrivlet::win32
