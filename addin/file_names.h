#pragma once
// The add-in's two files, by the names that the IDE's side knows too (the stand-in's
// installation puts the tag file into the IDE's program folder): names only, so that
// knowing them pulls in nothing of the layers that read and write the files.

#include "core/text.h"

namespace scrivlet {

inline constexpr StringView kTagFileName = u"ScrivletINI.xml";     // in the IDE's program folder
inline constexpr StringView kTraceFilePath = u"C:\\AddInLog.txt";  // the trace, appended to

}  // namespace scrivlet
