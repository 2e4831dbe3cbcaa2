// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/addin_registry.h"

#include <objbase.h>

#include "core/text.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/server_identity.h"
#include "platform/win32/handles/unique_handle.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

std::string narrow(const std::wstring& text) {
  return toUtf8(win32::toString(text.data(), text.size()));
}

// The key's default value, when it is a text.
bool defaultValue(HKEY key, std::wstring& value) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
      ERROR_SUCCESS) {
    return false;
  }
  text.resize(wcsnlen(text.c_str(), text.size()));
  value = text;
  return true;
}

}  // namespace

// What to run, said where the add-in is not registered.
constexpr const char* kRegister =
    "; register Scrivlet.dll: regsvr32 /n /i:user Scrivlet.dll (for you), or regsvr32 Scrivlet.dll (for every user)";

CLSID addInClass(const std::wstring& progId) {
  const std::wstring path = std::wstring(win32::kDevStudioAddInsKey) + L"\\" + progId;
  const std::string where = "HKEY_CURRENT_USER\\" + narrow(path);
  win32::RegistryKeyHandle key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
    throw HostError("the add-in " + narrow(progId) + " is not installed: " + where + " is missing" + kRegister);
  }
  std::wstring load;
  const bool hasValue = defaultValue(key.get(), load);
  key.close();
  if (!hasValue || load != L"1") {
    throw HostError("the add-in " + narrow(progId) + " is not to be loaded: the default value of " +
                    where + " is not \"1\"");
  }
  CLSID id{};
  if (FAILED(CLSIDFromProgID(progId.c_str(), &id))) {
    throw HostError("the add-in " + narrow(progId) + " names no class: its ProgID is not registered" + kRegister);
  }
  return id;
}

}  // namespace scrivlet::studio
