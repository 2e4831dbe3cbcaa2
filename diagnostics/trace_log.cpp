#include "diagnostics/trace_log.h"

#include <utility>

#include "addin/mglobal.h"
#include "core/error.h"
#include "diagnostics/file_system.h"

namespace scrivlet {
namespace {

int untracedStretches = 0;
String traceFailure;

enum class Breaks { Kept, LeftOut };

String lineOf(StringView procedureName, StringView label, StringView text, Breaks breaks = Breaks::Kept) {
  constexpr StringView kMethod = u"Method: ";
  constexpr StringView kMessage = u"     Message: ";
  String line;
  line.reserve(kMethod.size() + procedureName.size() + kMessage.size() + label.size() + text.size());
  line += kMethod;
  line += procedureName;
  line += kMessage;
  line += label;
  const auto textStart = line.size();
  line += text;
  if (breaks == Breaks::LeftOut) eraseAll(line, kCrLf, textStart);
  return line;
}

void logLine(const String& line) {
  if (!gApp) throw objectNotSetError();
  gApp->PrintToOutputWindow(line);
  appendLogLine(line);
}

}  // namespace

UntracedStretch::UntracedStretch() { ++untracedStretches; }
UntracedStretch::~UntracedStretch() { --untracedStretches; }

String traceLine(StringView procedureName, StringView message) {
  return lineOf(procedureName, message, {});
}

void traceLog(StringView procedureName, StringView message) {
  if (untracedStretches > 0) return;
  logLine(traceLine(procedureName, message));
}

void traceLog(StringView procedureName, StringView label, StringView text) {
  if (untracedStretches > 0) return;
  logLine(lineOf(procedureName, label, text));
}

void traceLogOneLine(StringView procedureName, StringView label, StringView text) {
  if (untracedStretches > 0) return;
  logLine(lineOf(procedureName, label, text, Breaks::LeftOut));
}

void appendLogLine(const String& line) {
  static const String traceFilePath(kTraceFilePath);
  auto fileSystem = createFileSystemObject();
  auto stream = fileSystem->OpenTextFile(traceFilePath, kForAppending, true, kTristateFalse);
  try {
    stream->WriteLine(line);
    stream->Close();
  } catch (const Error& failure) {
    traceFailure = failure.description();
    throw;
  }
}

String takeTraceFailure() { return std::exchange(traceFailure, String()); }

}  // namespace scrivlet
