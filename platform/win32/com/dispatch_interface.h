// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// The IDispatch members of an interface derived from IDispatch, answered by a dispatcher:
// MemberDispatcher (table_dispatch.h) or TypeInfoDispatcher (type_info_dispatch.h). A
// dispatcher has typeInfoCount, typeInfo, idsOfNames and invokeMember, the last given the
// interface pointer the call came in on. Invoke answers only calls made for IID_NULL, as
// IDispatch requires; any other riid gets DISP_E_UNKNOWNINTERFACE and runs nothing.

#include <oaidl.h>

namespace scrivlet::win32 {

template <class Interface, class Dispatcher>
class DispatchInterface : public Interface, public Dispatcher {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return this->typeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return this->typeInfo(index, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return this->idsOfNames(names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID reserved, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    if (!IsEqualIID(reserved, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return this->invokeMember(static_cast<Interface*>(this), member, flags, parameters, result,
                              exception, badArgument);
  }

 protected:
  DispatchInterface() = default;
  ~DispatchInterface() = default;
};

}  // namespace scrivlet::win32
