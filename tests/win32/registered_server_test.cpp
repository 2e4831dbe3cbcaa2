// Run by registration_test.py between regsvr32 and regsvr32 /u: the IDE's way to Scrivlet
// through the registry works. The add-in's entry names the DLL, its ProgID names the class,
// the class is created in process, and the type library is found where it was registered.
#include <windows.h>

#include <ole2.h>

#include <gtest/gtest.h>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/server_identity.h"
#include "tests/win32/win32_test_support.h"

namespace scrivlet::win32::testing {
namespace {

std::wstring userString(const wchar_t* key, const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"<none>";
  return value;
}

TEST(RegisteredServer, TheIdeFindsTheAddInAndItsClass) {
  constexpr auto kAddIn = L"Software\\Microsoft\\DevStudio\\6.0\\AddIns\\Scrivlet.DSAddin";
  EXPECT_EQ(userString(kAddIn, nullptr), L"1");
  EXPECT_EQ(userString(kAddIn, L"Filename"), scrivletDllPath());

  CLSID found{};
  ASSERT_EQ(CLSIDFromProgID(L"Scrivlet.DSAddin", &found), S_OK);
  EXPECT_TRUE(IsEqualCLSID(found, CLSID_DSAddin));

  ComPtr<IDSAddIn> addin;
  EXPECT_EQ(CoCreateInstance(CLSID_DSAddin, nullptr, CLSCTX_INPROC_SERVER, IID_IDSAddIn, addin.putVoid()), S_OK);
  EXPECT_TRUE(addin);
  ComPtr<IUnknown> commands;
  EXPECT_EQ(CoCreateInstance(CLSID_Commands, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, commands.putVoid()),
            REGDB_E_CLASSNOTREG)
      << "clients cannot create Commands";
}

TEST(RegisteredServer, TheTypeLibraryIsRegisteredAtTheDll) {
  ComPtr<ITypeLib> library;
  EXPECT_EQ(LoadRegTypeLib(LIBID_Scrivlet, 2, 0, 0x0409, library.put()), S_OK);
  Bstr path;
  ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_Scrivlet, 2, 0, 0x0409, path.put()), S_OK);
  EXPECT_EQ(narrow(path.get()), narrow(scrivletDllPath()));
}

}  // namespace
}  // namespace scrivlet::win32::testing
