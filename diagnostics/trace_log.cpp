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

// The line of a message of `parts`; Breaks::LeftOut drops the CR LF breaks of the last part.
String lineOf(StringView procedureName, std::initializer_list<StringView> parts, Breaks breaks = Breaks::Kept) {
  constexpr StringView kMethod = u"Method: ";
  constexpr StringView kMessage = u"     Message: ";
  auto size = kMethod.size() + procedureName.size() + kMessage.size();
  for (const auto part : parts) size += part.size();
  String line;
  line.reserve(size);
  line += kMethod;
  line += procedureName;
  line += kMessage;
  auto lastStart = line.size();
  for (const auto part : parts) {
    lastStart = line.size();
    line += part;
  }
  if (breaks == Breaks::LeftOut) eraseAll(line, kCrLf, lastStart);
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
  return lineOf(procedureName, {message});
}

void traceLog(StringView procedureName, StringView message) {
  if (untracedStretches > 0) return;
  logLine(traceLine(procedureName, message));
}

void traceLog(StringView procedureName, StringView label, StringView text) {
  if (untracedStretches > 0) return;
  logLine(lineOf(procedureName, {label, text}));
}

void traceLog(StringView procedureName, std::initializer_list<StringView> message) {
  if (untracedStretches > 0) return;
  logLine(lineOf(procedureName, message));
}

void traceLogOneLine(StringView procedureName, StringView label, StringView text) {
  if (untracedStretches > 0) return;
  logLine(lineOf(procedureName, {label, text}, Breaks::LeftOut));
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
