// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDE's application object, reached by name through its IDispatch (Path,
// ActiveDocument, Debugger, PrintToOutputWindow, SetAddInInfo, AddCommand,
// AddCommandBarButton). Advise connects an ApplicationEventsSink to the application's
// connection point for ApplicationEvents; Unadvise, or the adapter's end, disconnects it.
// SetAddInInfo hands the IDE the COM object that `commandsObject` makes over the given
// Commands. AddCommand's result is not examined: any value will do, and the add-in gets
// true (the command exists). Debugger keeps whatever the IDE returns (DispatchDebugger).
//   DispatchApplication app(pApp, &createCommandsObject);

#include <windows.h>

#include <ocidl.h>

#include <vector>

#include "addin/ide.h"
#include "platform/win32/application_events_sink.h"
#include "platform/win32/com/dispatch_caller.h"

namespace scrivlet::win32 {

// Makes the COM object that the IDE calls the commands on.
using CommandsObjectFactory = ComPtr<IDispatch> (*)(std::shared_ptr<Commands> commands);

class DispatchApplication : public IApplication {
 public:
  DispatchApplication(ComPtr<IDispatch> application, CommandsObjectFactory commandsObject)
      : application_(std::move(application)), commandsObject_(commandsObject) {}
  DispatchApplication(const DispatchApplication&) = delete;
  DispatchApplication& operator=(const DispatchApplication&) = delete;
  ~DispatchApplication() override;

  IDispatch* dispatch() const { return application_.object(); }

  String Path() override;
  std::shared_ptr<IGenericDocument> ActiveDocument() override;
  std::shared_ptr<IDebugger> Debugger() override;
  void PrintToOutputWindow(const String& text) override;
  void SetAddInInfo(std::intptr_t moduleHandle, std::shared_ptr<Commands> commands,
                    std::int32_t mediumBitmapId, std::int32_t largeBitmapId,
                    std::int32_t cookie) override;
  bool AddCommand(const String& commandString, const String& methodName, std::int32_t glyphIndex,
                  std::int32_t cookie) override;
  void AddCommandBarButton(std::int32_t buttonType, const String& commandName,
                           std::int32_t cookie) override;
  void Advise(IApplicationEvents* sink) override;
  void Unadvise(IApplicationEvents* sink) override;

 private:
  struct Subscription {
    IApplicationEvents* events;
    ComPtr<ApplicationEventsSink> sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie;
  };

  DispatchCaller application_;
  CommandsObjectFactory commandsObject_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace scrivlet::win32
