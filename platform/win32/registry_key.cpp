// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/registry_key.h"

#include <vector>

#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {
namespace {

void throwIfError(LSTATUS status) {
  if (status != ERROR_SUCCESS) throw errorFromResult(HRESULT_FROM_WIN32(status));
}

class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }
  HKEY* put() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

// The names of the key's subkeys, read before any of them goes.
std::vector<std::wstring> subkeys(HKEY key) {
  std::vector<std::wstring> names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD length = static_cast<DWORD>(std::size(name));
    const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return names;
    throwIfError(status);
    names.emplace_back(name, length);
  }
}

}  // namespace

void setRegistryString(HKEY root, const std::wstring& key, const wchar_t* name,
                       const std::wstring& value) {
  OpenKey opened;
  throwIfError(RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                               nullptr, opened.put(), nullptr));
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  throwIfError(RegSetValueExW(opened.get(), name, 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.c_str()), bytes));
}

void deleteRegistryTree(HKEY root, const std::wstring& key) {
  {
    OpenKey opened;
    const LSTATUS status = RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put());
    if (status == ERROR_FILE_NOT_FOUND) return;
    throwIfError(status);
    for (const auto& name : subkeys(opened.get())) deleteRegistryTree(root, key + L"\\" + name);
  }
  const LSTATUS status = RegDeleteKeyW(root, key.c_str());
  if (status != ERROR_FILE_NOT_FOUND) throwIfError(status);
}

}  // namespace scrivlet::win32
