// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/dispatch_application.h"

#include <ocidl.h>

#include <algorithm>

#include "core/error.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/dispatch_debugger.h"
#include "platform/win32/dispatch_document.h"
#include "platform/win32/server_identity.h"

namespace scrivlet::win32 {

DispatchApplication::~DispatchApplication() {
  for (auto& subscription : subscriptions_) {
    subscription.sink->detach();
    subscription.point->Unadvise(subscription.cookie);
  }
}

String DispatchApplication::Path() { return asString(*application_.get(L"Path")); }

std::shared_ptr<IGenericDocument> DispatchApplication::ActiveDocument() {
  auto document = asDispatch(*application_.get(L"ActiveDocument"));
  if (!document) return nullptr;
  return std::make_shared<DispatchDocument>(std::move(document));
}

std::shared_ptr<IDebugger> DispatchApplication::Debugger() {
  return std::make_shared<DispatchDebugger>(application_.get(L"Debugger"));
}

void DispatchApplication::PrintToOutputWindow(const String& text) {
  application_.call(L"PrintToOutputWindow", {Variant::text(text).get()});
}

void DispatchApplication::SetAddInInfo(std::intptr_t moduleHandle, std::shared_ptr<Commands> commands,
                                       std::int32_t mediumBitmapId, std::int32_t largeBitmapId,
                                       std::int32_t cookie) {
  const auto commandsObject = commandsObject_(std::move(commands));
  application_.call(L"SetAddInInfo", {Variant::int32(static_cast<std::int32_t>(moduleHandle)).get(),
                                      Variant::dispatch(commandsObject.get()).get(),
                                      Variant::int32(mediumBitmapId).get(),
                                      Variant::int32(largeBitmapId).get(), Variant::int32(cookie).get()});
}

bool DispatchApplication::AddCommand(const String& commandString, const String& methodName,
                                     std::int32_t glyphIndex, std::int32_t cookie) {
  application_.call(L"AddCommand", {Variant::text(commandString).get(), Variant::text(methodName).get(),
                                     Variant::int32(glyphIndex).get(), Variant::int32(cookie).get()});
  return true;
}

void DispatchApplication::AddCommandBarButton(std::int32_t buttonType, const String& commandName,
                                              std::int32_t cookie) {
  application_.call(L"AddCommandBarButton", {Variant::int32(buttonType).get(),
                                             Variant::text(commandName).get(),
                                             Variant::int32(cookie).get()});
}

void DispatchApplication::Advise(IApplicationEvents* events) {
  const auto container = ComPtr<IDispatch>(dispatch()).query<IConnectionPointContainer>(
      IID_IConnectionPointContainer);
  if (!container) throw errorFromResult(E_NOINTERFACE);
  ComPtr<IConnectionPoint> point;
  throwIfFailed(container->FindConnectionPoint(DIID_ApplicationEvents, point.put()));
  auto sink = ApplicationEventsSink::make(events);
  DWORD cookie = 0;
  const HRESULT advised = point->Advise(static_cast<IDispatch*>(sink.get()), &cookie);
  if (FAILED(advised)) {
    sink->detach();
    throw errorFromResult(advised);
  }
  subscriptions_.push_back({events, std::move(sink), std::move(point), cookie});
}

void DispatchApplication::Unadvise(IApplicationEvents* events) {
  const auto found = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                                  [events](const Subscription& s) { return s.events == events; });
  if (found == subscriptions_.end()) return;
  const Subscription ended = *found;
  subscriptions_.erase(found);
  ended.sink->detach();
  throwIfFailed(ended.point->Unadvise(ended.cookie));
}

}  // namespace scrivlet::win32
