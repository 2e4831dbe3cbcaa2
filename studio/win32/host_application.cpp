// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_application.h"

#include <olectl.h>

#include "platform/win32/server_identity.h"
#include "studio/win32/host_debugger.h"
#include "studio/win32/host_document.h"

namespace scrivlet::studio {
namespace {

using win32::kGet;
using win32::kMethod;

enum : DISPID {
  kPath = 1,
  kActiveDocument,
  kDebugger,
  kPrintToOutputWindow,
  kSetAddInInfo,
  kAddCommand,
  kAddCommandBarButton,
};

constexpr win32::DispatchMember kMembers[] = {
    {L"Path", kPath, kGet},
    {L"ActiveDocument", kActiveDocument, kGet},
    {L"Debugger", kDebugger, kGet},
    {L"PrintToOutputWindow", kPrintToOutputWindow, kMethod},
    {L"SetAddInInfo", kSetAddInInfo, kMethod},
    {L"AddCommand", kAddCommand, kMethod},
    {L"AddCommandBarButton", kAddCommandBarButton, kMethod},
};

}  // namespace

// The later initialisers read app_ because the parameter has been moved from by then; this relies
// on app_ being declared first.
HostApplication::HostApplication(std::shared_ptr<standin::StandinApplication> app)
    : app_(std::move(app)), debugger_(HostDebugger::make(app_->Debugger()).get()), events_(app_) {}

win32::DispatchMembers HostApplication::members() const { return kMembers; }

HRESULT HostApplication::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT HostApplication::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (!IsEqualIID(iid, DIID_ApplicationEvents)) return CONNECT_E_NOCONNECTION;
  // The new point holds a reference to this object, which keeps events_ alive for as long as the
  // point refers to it.
  return win32::vtableBarrier(IID_IConnectionPointContainer, [&] {
    *point = HostConnectionPoint::make(win32::ComPtr<IConnectionPointContainer>(this), events_).detach();
  });
}

void HostApplication::invoke(win32::DispatchCall& call) {
  auto& app = *app_;
  switch (call.id()) {
    case kPath:
      call.expectArguments(0);
      call.returnText(app.Path());
      return;
    case kActiveDocument: {
      call.expectArguments(0);
      const auto document = app.ActiveDocument();
      // With no active document the result is a null object, not an error.
      call.returnDispatch(document ? HostDocument::make(document).get() : nullptr);
      return;
    }
    case kDebugger:
      call.expectArguments(0);
      call.returnDispatch(debugger_.get());
      return;
    case kPrintToOutputWindow:
      call.expectArguments(1);
      app.PrintToOutputWindow(call.text(0));
      return;
    case kSetAddInInfo: {
      call.expectArguments(5);
      const auto moduleHandle = call.int32(0);
      auto commands = call.dispatch(1);
      app.SetAddInInfo(moduleHandle, nullptr, call.int32(2), call.int32(3), call.int32(4));
      addInInfo_ = std::move(commands);
      return;
    }
    case kAddCommand:
      call.expectArguments(4);
      call.returnBool(app.AddCommand(call.text(0), call.text(1), call.int32(2), call.int32(3)));
      return;
    case kAddCommandBarButton:
      call.expectArguments(3);
      app.AddCommandBarButton(call.int32(0), call.text(1), call.int32(2));
      return;
    default:
      return;
  }
}

}  // namespace scrivlet::studio
