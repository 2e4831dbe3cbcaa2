// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/commands_object.h"

#include "core/error.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/type_info_dispatch.h"
#include "platform/win32/dispatch_application.h"
#include "platform/win32/dispatch_debugger.h"
#include "platform/win32/server_identity.h"
#include "platform/win32/server_module.h"
#include "platform/win32/type_library.h"

namespace scrivlet::win32 {
namespace {

class CommandsObject final
    : public ComObject<CommandsObject, TypeInfoDispatch<_Commands>, ISupportErrorInfo> {
 public:
  static constexpr InterfaceEntry<CommandsObject> kInterfaces[] = {
      answer<_Commands>(IID_IUnknown),
      answer<_Commands>(IID_IDispatch),
      answer<_Commands>(IID__Commands),
      answer<ISupportErrorInfo>(IID_ISupportErrorInfo),
  };

  CommandsObject(ComPtr<ITypeInfo> typeInfo, std::shared_ptr<Commands> commands)
      : commands_(std::move(commands)) {
    dispatchThrough(std::move(typeInfo));
  }

  HRESULT STDMETHODCALLTYPE get_m_app(IDispatch** ppApp) override {
    if (!ppApp) return E_POINTER;
    *ppApp = nullptr;
    return barrier(IID__Commands, [&] {
      if (auto* app = dynamic_cast<DispatchApplication*>(commands_->m_app().get())) {
        *ppApp = ComPtr<IDispatch>(app->dispatch()).detach();
      }
    });
  }
  HRESULT STDMETHODCALLTYPE putref_m_app(IDispatch* pApp) override {
    return barrier(IID__Commands, [&] { commands_->set_m_app(applicationFrom(pApp)); });
  }
  HRESULT STDMETHODCALLTYPE get_m_debugger(IDispatch** ppDebugger) override {
    if (!ppDebugger) return E_POINTER;
    *ppDebugger = nullptr;
    return barrier(IID__Commands, [&] {
      if (auto* debugger = dynamic_cast<DispatchDebugger*>(commands_->m_debugger().get())) {
        *ppDebugger = debugger->dispatch().detach();
      }
    });
  }
  HRESULT STDMETHODCALLTYPE putref_m_debugger(IDispatch* pDebugger) override {
    return barrier(IID__Commands, [&] {
      std::shared_ptr<IDebugger> debugger;
      if (pDebugger) debugger = std::make_shared<DispatchDebugger>(Variant::dispatch(pDebugger));
      commands_->set_m_debugger(std::move(debugger));
    });
  }
  HRESULT STDMETHODCALLTYPE CustomizeDoc() override {
    return barrier(IID__Commands, [&] { commands_->CustomizeDoc(); });
  }
  HRESULT STDMETHODCALLTYPE Scrivlet() override {
    return barrier(IID__Commands, [&] { commands_->Scrivlet(); });
  }
  HRESULT STDMETHODCALLTYPE hasActiveDocument(VARIANT_BOOL* pResult) override {
    if (!pResult) return E_POINTER;
    *pResult = VARIANT_FALSE;
    return barrier(IID__Commands, [&] { *pResult = commands_->hasActiveDocument(); });
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID__Commands) ? S_OK : S_FALSE;
  }

 private:
  ServerReference server_;
  std::shared_ptr<Commands> commands_;
};

}  // namespace

ComPtr<IDispatch> createCommandsObject(std::shared_ptr<Commands> commands) {
  if (!commands) throw objectNotSetError();
  ComPtr<ITypeInfo> typeInfo;
  throwIfFailed(loadServerTypeInfo(IID__Commands, typeInfo.put()));
  return ComPtr<IDispatch>(CommandsObject::make(std::move(typeInfo), std::move(commands)).get());
}

std::shared_ptr<IApplication> applicationFrom(IDispatch* pApp) {
  if (!pApp) return nullptr;
  return std::make_shared<DispatchApplication>(ComPtr<IDispatch>(pApp), &createCommandsObject);
}

}  // namespace scrivlet::win32
