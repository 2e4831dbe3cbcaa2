#include "diagnostics/trace_log.h"

#include "addin/mglobal.h"
#include "core/error.h"
#include "diagnostics/file_system.h"

namespace scrivlet {

String traceLine(const String& procedureName, const String& message) {
  String line = u"Method: ";
  line += procedureName;
  line += u"     Message: ";
  line += message;
  return line;
}

void traceLog(const String& procedureName, const String& message) {
  const auto line = traceLine(procedureName, message);
  if (!gApp) throw objectNotSetError();
  gApp->PrintToOutputWindow(line);
  appendLogLine(line);
}

void appendLogLine(const String& line) {
  auto fileSystem = createFileSystemObject();
  auto stream = fileSystem->OpenTextFile(String(kTraceFilePath), kForAppending, true, kTristateFalse);
  stream->WriteLine(line);
  stream->Close();
}

}  // namespace scrivlet
