#pragma once
// The trace: every step writes one line, first to the IDE's Output window, then to the
// end of C:\AddInLog.txt. Nothing is caught here: a failing sink fails the caller.
//   traceLog(u"init()", u"xmlfile: C:\\X\\ScrivletINI.xml") writes
//   "Method: init()     Message: xmlfile: C:\X\ScrivletINI.xml"

#include <initializer_list>

#include "addin/file_names.h"
#include "core/text.h"

namespace scrivlet {

String traceLine(StringView procedureName, StringView message);
void traceLog(StringView procedureName, StringView message);
// The message `label` + `text`, built in the line itself: a signature of megabytes that the
// line quotes is not copied once more on the way.
//   traceLog(u"parseMethod()", u"Method Start, Input Param: ", signature)
void traceLog(StringView procedureName, StringView label, StringView text);
// The message of these parts, one after the other, built in the line itself.
//   traceLog(u"documentCurrentMethod()", {u"Current Line: [", line, u"]"})
void traceLog(StringView procedureName, std::initializer_list<StringView> message);
// The same with the text's CR LF breaks left out as the line is built, in place of a copy of
// the text made one line first.
//   traceLogOneLine(u"extractMethodText()", u"Full Method Text: ", u"int f(int a,\r\n int b);")
//   writes "Method: extractMethodText()     Message: Full Method Text: int f(int a, int b);"
void traceLogOneLine(StringView procedureName, StringView label, StringView text);
void appendLogLine(const String& line);

// What the last line that could not be appended to the trace file failed with, taken once:
// where the add-in keeps that failure to itself (its connection shows only the tag file's
// box), the host tells it.
//   takeTraceFailure() == u"C:\\AddInLog.txt could not be appended to: No space left on device"
//   takeTraceFailure() == u""   // nothing failed since
String takeTraceFailure();

// While one lives, traceLog writes nothing: a step that the trace does not tell of (the tag
// set saved as the dialog closes with OK) runs the same code as a traced one, without its
// lines.
//   { const UntracedStretch quiet; set.keepEdits(); }   // no line in the Output window
class UntracedStretch {
 public:
  UntracedStretch();
  ~UntracedStretch();
  UntracedStretch(const UntracedStretch&) = delete;
  UntracedStretch& operator=(const UntracedStretch&) = delete;
};

}  // namespace scrivlet
