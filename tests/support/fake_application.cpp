#include "tests/support/fake_application.h"

#include <algorithm>

namespace scrivlet::testing {

String FakeApplication::Path() {
  calls.push_back("Path");
  return path;
}

std::shared_ptr<IGenericDocument> FakeApplication::ActiveDocument() {
  if (activeDocumentFailure) std::rethrow_exception(activeDocumentFailure);
  return activeDocument;
}

std::shared_ptr<IDebugger> FakeApplication::Debugger() {
  calls.push_back("Debugger");
  return debugger;
}

void FakeApplication::PrintToOutputWindow(const String& text) {
  if (outputFailure) throw *outputFailure;
  output.push_back(text);
}

void FakeApplication::SetAddInInfo(std::intptr_t moduleHandle, std::shared_ptr<Commands> commands,
                                   std::int32_t mediumBitmapId, std::int32_t largeBitmapId,
                                   std::int32_t cookie) {
  addInInfoCommands = std::move(commands);
  calls.push_back("SetAddInInfo " + std::to_string(moduleHandle) + " " +
                  std::to_string(mediumBitmapId) + " " + std::to_string(largeBitmapId) + " " +
                  std::to_string(cookie));
}

bool FakeApplication::AddCommand(const String& commandString, const String& methodName,
                                 std::int32_t glyphIndex, std::int32_t cookie) {
  calls.push_back("AddCommand " + toUtf8(commandString) + " " + toUtf8(methodName) + " " +
                  std::to_string(glyphIndex) + " " + std::to_string(cookie));
  return true;
}

void FakeApplication::AddCommandBarButton(std::int32_t buttonType, const String& commandName,
                                          std::int32_t cookie) {
  calls.push_back("AddCommandBarButton " + std::to_string(buttonType) + " " + toUtf8(commandName) +
                  " " + std::to_string(cookie));
}

void FakeApplication::Advise(IApplicationEvents* sink) {
  calls.push_back("Advise");
  sinks.push_back(sink);
}

void FakeApplication::Unadvise(IApplicationEvents* sink) {
  calls.push_back("Unadvise");
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void FakeApplication::fireBeforeApplicationShutDown() {
  for (auto* sink : std::vector<IApplicationEvents*>(sinks)) sink->BeforeApplicationShutDown();
}

void FakeApplication::fireBeforeBuildStart() {
  for (auto* sink : std::vector<IApplicationEvents*>(sinks)) sink->BeforeBuildStart();
}

}  // namespace scrivlet::testing
