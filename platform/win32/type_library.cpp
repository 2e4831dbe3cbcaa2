// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/type_library.h"

#include "platform/win32/server_module.h"

namespace scrivlet::win32 {

HRESULT loadServerTypeLibrary(ITypeLib** library) {
  const auto path = serverModulePath();
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
  return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library);
}

HRESULT loadServerTypeInfo(REFIID iid, ITypeInfo** info) {
  *info = nullptr;
  ComPtr<ITypeLib> library;
  const HRESULT loaded = loadServerTypeLibrary(library.put());
  if (FAILED(loaded)) return loaded;
  return library->GetTypeInfoOfGuid(iid, info);
}

}  // namespace scrivlet::win32
