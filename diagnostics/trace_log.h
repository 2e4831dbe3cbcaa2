#pragma once
// The trace: every step writes one line, first to the IDE's Output window, then to the
// end of C:\AddInLog.txt. Nothing is caught here: a failing sink fails the caller.
//   traceLog(u"init()", u"xmlfile: C:\\X\\ScrivletINI.xml") writes
//   "Method: init()     Message: xmlfile: C:\X\ScrivletINI.xml"

#include "addin/file_names.h"
#include "core/text.h"

namespace scrivlet {

String traceLine(const String& procedureName, const String& message);
void traceLog(const String& procedureName, const String& message);
void appendLogLine(const String& line);

}  // namespace scrivlet
