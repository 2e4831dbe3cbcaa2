// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// IDispatch for a dual interface, dispatched through its type information with DispInvoke
// (Wine's CreateStdDispatch does not aggregate), and the entry barrier of its vtable
// methods. A method that fails through barrier() returns its HRESULT with IErrorInfo;
// called through Invoke, the same failure becomes DISP_E_EXCEPTION with the EXCEPINFO of
// com_error.h.
//   class CommandsObject final : public ComObject<CommandsObject, TypeInfoDispatch<_Commands>> {
//     explicit CommandsObject(ComPtr<ITypeInfo> info) { dispatchThrough(std::move(info)); }
//     HRESULT STDMETHODCALLTYPE Scrivlet() override {
//       return barrier(IID__Commands, [&] { commands_->Scrivlet(); });
//     }
//   };

#include <windows.h>

#include <ole2.h>

#include <optional>

#include "core/error.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/com/dispatch_interface.h"
#include "platform/win32/com/entry_barrier.h"

namespace scrivlet::win32 {

// What TypeInfoDispatch does, apart from the interface it implements (dispatch_interface.h).
class TypeInfoDispatcher {
 public:
  TypeInfoDispatcher() = default;
  TypeInfoDispatcher(const TypeInfoDispatcher&) = delete;
  TypeInfoDispatcher& operator=(const TypeInfoDispatcher&) = delete;

  void dispatchThrough(ComPtr<ITypeInfo> typeInfo) { typeInfo_ = std::move(typeInfo); }

  template <class Body>
  HRESULT barrier(REFIID iid, Body&& body) noexcept {
    return vtableBarrier(iid, body, &raised_);
  }

 protected:
  ~TypeInfoDispatcher() = default;

  HRESULT typeInfoCount(UINT* count);
  HRESULT typeInfo(UINT index, ITypeInfo** info);
  HRESULT idsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
  HRESULT invokeMember(void* self, DISPID member, WORD flags, DISPPARAMS* parameters,
                       VARIANT* result, EXCEPINFO* exception, UINT* badArgument);

 private:
  ComPtr<ITypeInfo> typeInfo_;
  std::optional<Error> raised_;
};

template <class Interface>
using TypeInfoDispatch = DispatchInterface<Interface, TypeInfoDispatcher>;

}  // namespace scrivlet::win32
