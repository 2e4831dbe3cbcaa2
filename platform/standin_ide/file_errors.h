#pragma once
// The Scripting Runtime's file errors, as the stand-in raises them.

#include <system_error>

#include "core/error.h"

namespace scrivlet::standin {

Error badFileNameError();    // 52 "Bad file name or number"
Error deviceIoError();       // 57 "Device I/O error"
Error permissionDeniedError();  // 70 "Permission denied"
Error pathFileAccessError();    // 75 "Path/File access error"
Error pathNotFoundError();      // 76 "Path not found"

// The error a failed open of an existing or new file stands for.
Error openError(const std::error_code& cause);

}  // namespace scrivlet::standin
