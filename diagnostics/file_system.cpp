#include "diagnostics/file_system.h"

#include <utility>

#include "core/error.h"

namespace scrivlet {
namespace {

FileSystemObjectFactory& installed() {
  static FileSystemObjectFactory factory;
  return factory;
}

}  // namespace

void setFileSystemObjectFactory(FileSystemObjectFactory factory) { installed() = std::move(factory); }

std::unique_ptr<IFileSystemObject> createFileSystemObject() {
  if (!installed()) throw cannotCreateObjectError();
  auto object = installed()();
  if (!object) throw cannotCreateObjectError();
  return object;
}

}  // namespace scrivlet
