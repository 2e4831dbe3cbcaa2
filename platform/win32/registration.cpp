// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/registration.h"

#include <windows.h>

#include <oleauto.h>

#include <vector>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/registry_key.h"
#include "platform/win32/server_identity.h"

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

}  // namespace

void registerServer(const std::wstring& dllPath) {
  ComPtr<ITypeLib> library;
  throwIfFailed(LoadTypeLibEx(dllPath.c_str(), REGKIND_NONE, library.put()));
  throwIfFailed(RegisterTypeLib(library.get(), const_cast<LPOLESTR>(dllPath.c_str()), nullptr));
  for (const auto& entry : serverStrings(dllPath)) {
    setRegistryString(entry.root, entry.key, entry.name, entry.value);
  }
}

void unregisterServer() {
  deleteRegistryTree(HKEY_CURRENT_USER, addInKey());
  deleteRegistryTree(HKEY_CLASSES_ROOT, kScrivletProgId);
  deleteRegistryTree(HKEY_CLASSES_ROOT, L"CLSID\\" + guidText(CLSID_Commands));
  deleteRegistryTree(HKEY_CLASSES_ROOT, L"CLSID\\" + guidText(CLSID_DSAddin));
  Bstr registered;
  if (SUCCEEDED(QueryPathOfRegTypeLib(LIBID_Scrivlet, kTypeLibraryMajor, kTypeLibraryMinor,
                                      kTypeLibraryLocale, registered.put()))) {
    throwIfFailed(UnRegisterTypeLib(LIBID_Scrivlet, kTypeLibraryMajor, kTypeLibraryMinor,
                                    kTypeLibraryLocale, SYS_WIN32));
  }
}

}  // namespace scrivlet::win32
