// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/commands_object.h"

#include <new>

#include "core/error.h"
#include "platform/win32/dispatch_application.h"
#include "platform/win32/dispatch_debugger.h"
#include "platform/win32/dual_interface.h"
#include "platform/win32/server_module.h"
#include "platform/win32/type_library.h"
#include "resources/scrivlet.h"

namespace scrivlet::win32 {
namespace {

IDispatch* sharedDispatch(IDispatch* object) {
  if (object) object->AddRef();
  return object;
}

class CommandsObject final : public _Commands, public ISupportErrorInfo {
 public:
  CommandsObject(ComPtr<ITypeInfo> typeInfo, std::shared_ptr<Commands> commands)
      : dual_(std::move(typeInfo)), commands_(std::move(commands)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID__Commands)) {
      *object = static_cast<_Commands*>(this);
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
    return dual_.Invoke(static_cast<_Commands*>(this), member, flags, parameters, result,
                        exception, badArgument);
  }

  HRESULT STDMETHODCALLTYPE get_m_app(IDispatch** ppApp) override {
    if (!ppApp) return E_POINTER;
    *ppApp = nullptr;
    return dual_.barrier(IID__Commands, [&] {
      if (auto* app = dynamic_cast<DispatchApplication*>(commands_->m_app().get())) {
        *ppApp = sharedDispatch(app->dispatch());
      }
    });
  }
  HRESULT STDMETHODCALLTYPE putref_m_app(IDispatch* pApp) override {
    return dual_.barrier(IID__Commands, [&] {
      std::shared_ptr<IApplication> app;
      if (pApp) app = std::make_shared<DispatchApplication>(ComPtr<IDispatch>(pApp));
      commands_->set_m_app(std::move(app));
    });
  }
  HRESULT STDMETHODCALLTYPE get_m_debugger(IDispatch** ppDebugger) override {
    if (!ppDebugger) return E_POINTER;
    *ppDebugger = nullptr;
    return dual_.barrier(IID__Commands, [&] {
      if (auto* debugger = dynamic_cast<DispatchDebugger*>(commands_->m_debugger().get())) {
        *ppDebugger = sharedDispatch(debugger->dispatch());
      }
    });
  }
  HRESULT STDMETHODCALLTYPE putref_m_debugger(IDispatch* pDebugger) override {
    return dual_.barrier(IID__Commands, [&] {
      std::shared_ptr<IDebugger> debugger;
      if (pDebugger) debugger = std::make_shared<DispatchDebugger>(ComPtr<IDispatch>(pDebugger));
      commands_->set_m_debugger(std::move(debugger));
    });
  }
  HRESULT STDMETHODCALLTYPE CustomizeDoc() override {
    return dual_.barrier(IID__Commands, [&] { commands_->CustomizeDoc(); });
  }
  HRESULT STDMETHODCALLTYPE Scrivlet() override {
    return dual_.barrier(IID__Commands, [&] { commands_->Scrivlet(); });
  }
  HRESULT STDMETHODCALLTYPE hasActiveDocument(VARIANT_BOOL* pResult) override {
    if (!pResult) return E_POINTER;
    *pResult = VARIANT_FALSE;
    return dual_.barrier(IID__Commands, [&] { *pResult = commands_->hasActiveDocument(); });
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID__Commands) ? S_OK : S_FALSE;
  }

 private:
  ~CommandsObject() = default;

  LONG ref_ = 1;
  ServerReference server_;
  DualInterface dual_;
  std::shared_ptr<Commands> commands_;
};

}  // namespace

ComPtr<IDispatch> createCommandsObject(std::shared_ptr<Commands> commands) {
  if (!commands) throw objectNotSetError();
  ComPtr<ITypeInfo> typeInfo;
  throwIfFailed(loadServerTypeInfo(IID__Commands, typeInfo.put()));
  auto* made = new CommandsObject(std::move(typeInfo), std::move(commands));
  return ComPtr<IDispatch>::adopt(static_cast<_Commands*>(made));
}

}  // namespace scrivlet::win32
