#pragma once
// An IApplication that records what the add-in asks of it, for tests of call order.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/ide.h"
#include "core/error.h"

namespace scrivlet::testing {

class FakeApplication : public IApplication {
 public:
  String path = u"C:\\IDE";
  std::shared_ptr<IGenericDocument> activeDocument;
  std::shared_ptr<IDebugger> debugger = std::make_shared<IDebugger>();
  std::vector<String> output;                 // PrintToOutputWindow lines
  std::vector<std::string> calls;             // "SetAddInInfo", "AddCommand Scrivlet", ...
  std::vector<IApplicationEvents*> sinks;     // advised event sinks
  std::shared_ptr<Commands> addInInfoCommands;
  std::optional<Error> outputFailure;         // thrown by PrintToOutputWindow when set
  std::exception_ptr activeDocumentFailure;   // thrown by ActiveDocument when set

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

  void fireBeforeApplicationShutDown();
  void fireBeforeBuildStart();
};

}  // namespace scrivlet::testing
