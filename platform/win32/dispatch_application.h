// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The IDE's application object, reached by name through its IDispatch (Path,
// ActiveDocument, Debugger, PrintToOutputWindow, SetAddInInfo, AddCommand,
// AddCommandBarButton). Advise connects an ApplicationEventsSink to the application's
// connection point for ApplicationEvents; Unadvise, or the adapter's end, disconnects it.
// SetAddInInfo hands the IDE a COM Commands object over the given Commands.

#include <windows.h>

#include <ocidl.h>

#include <vector>

#include "addin/ide.h"
#include "platform/win32/application_events_sink.h"
#include "platform/win32/dispatch_caller.h"

namespace scrivlet::win32 {

class DispatchApplication : public IApplication {
 public:
  explicit DispatchApplication(ComPtr<IDispatch> application) : application_(std::move(application)) {}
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
  std::vector<Subscription> subscriptions_;
};

}  // namespace scrivlet::win32
