// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/ds_addin_object.h"

#include <memory>
#include <new>

#include "addin/ds_addin.h"
#include "platform/win32/bstr.h"
#include "platform/win32/dispatch_application.h"
#include "platform/win32/dual_interface.h"
#include "platform/win32/server_module.h"
#include "platform/win32/type_library.h"
#include "resources/scrivlet.h"

namespace scrivlet::win32 {
namespace {

class DSAddinObject final : public IDSAddIn, public _DSAddin, public ISupportErrorInfo {
 public:
  explicit DSAddinObject(ComPtr<ITypeInfo> typeInfo) : dual_(std::move(typeInfo)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDSAddIn)) {
      *object = static_cast<IDSAddIn*>(this);
    } else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID__DSAddin)) {
      *object = static_cast<_DSAddin*>(this);
    } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&ref_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&ref_);
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* pApp, VARIANT_BOOL bFirstTime, LONG dwCookie,
                                         VARIANT_BOOL* bOnConnection) override {
    if (!bOnConnection) return E_POINTER;
    *bOnConnection = VARIANT_FALSE;
    return dual_.barrier(IID_IDSAddIn, [&] {
      std::shared_ptr<IApplication> app;
      if (pApp) app = std::make_shared<DispatchApplication>(ComPtr<IDispatch>(pApp));
      *bOnConnection = addin_.IDSAddIn_OnConnection(std::move(app), bFirstTime, dwCookie);
    });
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(VARIANT_BOOL bLastTime) override {
    return dual_.barrier(IID_IDSAddIn, [&] { addin_.IDSAddIn_OnDisconnection(bLastTime); });
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return dual_.GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return dual_.GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return dual_.GetIDsOfNames(names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    return dual_.Invoke(static_cast<_DSAddin*>(this), member, flags, parameters, result, exception,
                        badArgument);
  }

  HRESULT STDMETHODCALLTYPE get_Description(VARIANT* pDescription) override {
    if (!pDescription) return E_POINTER;
    VariantInit(pDescription);
    return dual_.barrier(IID__DSAddin, [&] {
      V_BSTR(pDescription) = Bstr(addin_.Description()).detach();
      V_VT(pDescription) = VT_BSTR;
    });
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID_IDSAddIn) || IsEqualIID(iid, IID__DSAddin) ? S_OK : S_FALSE;
  }

 private:
  ~DSAddinObject() = default;

  LONG ref_ = 1;
  ServerReference server_;
  DualInterface dual_;
  DSAddin addin_;
};

}  // namespace

HRESULT createDSAddin(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  ComPtr<ITypeInfo> typeInfo;
  const HRESULT loaded = loadServerTypeInfo(IID__DSAddin, typeInfo.put());
  if (FAILED(loaded)) return loaded;
  auto* made = new (std::nothrow) DSAddinObject(std::move(typeInfo));
  if (!made) return E_OUTOFMEMORY;
  const HRESULT asked = made->QueryInterface(iid, object);
  made->Release();
  return asked;
}

}  // namespace scrivlet::win32
