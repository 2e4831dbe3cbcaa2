#include "platform/standin_ide/file_errors.h"

#include <cerrno>

#include "core/module_identity.h"

namespace scrivlet::standin {
namespace {

Error fileError(std::int32_t number, const char16_t* description) {
  return Error(number, moduleIdentity().baseName, description);
}

}  // namespace

Error badFileNameError() { return fileError(52, u"Bad file name or number"); }
Error deviceIoError() { return fileError(57, u"Device I/O error"); }
Error permissionDeniedError() { return fileError(70, u"Permission denied"); }
Error pathFileAccessError() { return fileError(75, u"Path/File access error"); }
Error pathNotFoundError() { return fileError(76, u"Path not found"); }

Error openError(const std::error_code& cause) {
  switch (cause.value()) {
    case ENOENT:
    case ENOTDIR:
      return pathNotFoundError();
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:  // a FIFO that no one reads, a device that is not there
      return permissionDeniedError();
    default:
      return pathFileAccessError();
  }
}

}  // namespace scrivlet::standin
