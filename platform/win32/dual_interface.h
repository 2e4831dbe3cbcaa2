// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDispatch half of a dual interface, dispatched through the DLL's type library with
// DispInvoke, and the exception barrier of the object's methods. A method that fails
// through the barrier returns its HRESULT with IErrorInfo; called through Invoke, the same
// failure becomes DISP_E_EXCEPTION with the EXCEPINFO of com_error.h.
//   HRESULT Commands::Scrivlet() { return dual_.barrier(IID__Commands, [&] { ... }); }

#include <windows.h>

#include <ole2.h>

#include <new>
#include <optional>

#include "core/error.h"
#include "platform/win32/com_error.h"
#include "platform/win32/com_ptr.h"

namespace scrivlet::win32 {

class DualInterface {
 public:
  explicit DualInterface(ComPtr<ITypeInfo> typeInfo) : typeInfo_(std::move(typeInfo)) {}

  HRESULT GetTypeInfoCount(UINT* count);
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info);
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
  HRESULT Invoke(void* self, DISPID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO* exception, UINT* badArgument);

  template <class Body>
  HRESULT barrier(REFIID iid, Body&& body) noexcept {
    try {
      body();
      return S_OK;
    } catch (const Error& error) {
      return raise(error, iid);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

 private:
  HRESULT raise(const Error& error, REFIID iid) noexcept;

  ComPtr<ITypeInfo> typeInfo_;
  std::optional<Error> raised_;
};

}  // namespace scrivlet::win32
