#include "diagnostics/file_system.h"

#include <utility>

#include "core/installed_port.h"

namespace scrivlet {

void setFileSystemObjectFactory(FileSystemObjectFactory factory) {
  InstalledPort<FileSystemObjectFactory>::install(std::move(factory));
}

std::unique_ptr<IFileSystemObject> createFileSystemObject() {
  return createdBy(InstalledPort<FileSystemObjectFactory>::get());
}

}  // namespace scrivlet
