#pragma once
// Stand-in only: the add-in's set-up, as the first run on a machine does it. When the
// IDE's program folder is missing from drive C, it is made with the installed tag file in
// it; the connection that follows is then the add-in's first.
//   installIfMissing(DriveC("/tmp/c"), u"C:\\Program Files\\X\\Bin") == true
//       // made /tmp/c/Program Files/X/Bin/ScrivletINI.xml
//   installIfMissing(DriveC("/tmp/c"), u"C:\\Program Files\\X\\Bin") == false  // already there
// Every run sees no folder or a whole one: the folder is built beside its place (as
// ".Bin.PID.N.tmp", its tag file flushed) and renamed into it. Of runs that install at
// once, one puts its folder in place; the others find it there, leave it and answer false.
// After a failure nothing built is left; what a killed run left is removed by the next
// (once that run's process is gone), as replaceFile removes its own.

#include <string_view>

#include "core/text.h"
#include "platform/standin_ide/drive_c.h"

namespace scrivlet::standin {

// Throws std::filesystem::filesystem_error when the folder or the file cannot be made, and
// Error when the path is not on drive C.
bool installIfMissing(const DriveC& driveC, const String& idePath);

// The bytes of the tag file as installed (resources/ScrivletINI.xml): the six tags in
// order, with empty values.
std::string_view installedTagFile();

}  // namespace scrivlet::standin
