#pragma once
// A FileSystemObject over memory: every line written to each path, or a failure to open.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/error.h"
#include "diagnostics/file_system.h"

namespace scrivlet::testing {

struct MemoryFiles {
  std::map<String, std::vector<String>> lines;  // by path, in write order
  std::optional<Error> openFailure;             // thrown by OpenTextFile when set
  int opens = 0;
  int closes = 0;
};

// A factory whose objects all write into `files`.
FileSystemObjectFactory memoryFileSystem(std::shared_ptr<MemoryFiles> files);

}  // namespace scrivlet::testing
