// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/com_binding.h"

#include <objbase.h>

#include "core/error.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/dispatch_caller.h"
#include "studio/session/host_error.h"
#include "studio/win32/addin_registry.h"

namespace scrivlet::studio {
namespace {

win32::ComPtr<IDSAddIn> createAddIn(REFCLSID addInClassId) {
  win32::ComPtr<IUnknown> created;
  const HRESULT outcome =
      CoCreateInstance(addInClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, created.putVoid());
  if (FAILED(outcome)) {
    const auto error = win32::errorFromResult(outcome);
    throw HostError("cannot create the add-in Scrivlet.DSAddin: error " +
                    std::to_string(error.number()) + ": " + toUtf8(error.description()));
  }
  auto addin = created.query<IDSAddIn>(IID_IDSAddIn);
  if (!addin) throw HostError("the add-in Scrivlet.DSAddin has no IDSAddIn interface");
  return addin;
}

}  // namespace

ComBinding::ComBinding(DialogWindowUser& dialogs)
    : dialogs_(dialogs), addInClass_(addInClass(win32::kScrivletProgId)) {}

std::int16_t ComBinding::connect(const std::shared_ptr<standin::StandinApplication>& app,
                                 std::int16_t bFirstTime, std::int32_t dwCookie) {
  if (!application_ || application_->app() != app) application_ = HostApplication::make(app);
  addin_ = createAddIn(addInClass_);
  VARIANT_BOOL connected = VARIANT_FALSE;
  const HRESULT outcome = addin_->OnConnection(static_cast<IDispatch*>(application_.get()),
                                               bFirstTime, dwCookie, &connected);
  if (FAILED(outcome)) throw win32::errorFromVtable(addin_.get(), IID_IDSAddIn, outcome);
  return connected;
}

// The DLL is in this process: it reads the variable at its connection.
void ComBinding::handParser(const std::string& parser) {
  SetEnvironmentVariableA("SCRIVLET_PARSER", parser.c_str());
}

void ComBinding::disconnect(std::int16_t bLastTime) {
  const auto addin = std::move(addin_);
  if (!addin) throw objectNotSetError();
  const HRESULT outcome = addin->OnDisconnection(bLastTime);
  if (application_) application_->removeAddIn();
  if (FAILED(outcome)) throw win32::errorFromVtable(addin.get(), IID_IDSAddIn, outcome);
}

void ComBinding::invoke(const String& methodName) {
  IDispatch* commands = application_ ? application_->addInInfo() : nullptr;
  if (!commands) throw objectNotSetError();
  try {
    win32::DispatchCaller(win32::ComPtr<IDispatch>(commands)).call(win32::toWide(methodName).c_str());
  } catch (const Error&) {
    dialogs_.rethrowFailure();
    throw;
  }
  dialogs_.rethrowFailure();
}

String ComBinding::takeTraceFailure() {
  const HMODULE dll = GetModuleHandleW(L"Scrivlet.dll");
  const auto take = dll ? reinterpret_cast<BSTR(WINAPI*)()>(
                              reinterpret_cast<void*>(GetProcAddress(dll, "ScrivletTakeTraceFailure")))
                        : nullptr;
  if (!take) return {};
  const BSTR failure = take();
  String text = win32::toString(failure);
  SysFreeString(failure);
  return text;
}

}  // namespace scrivlet::studio
