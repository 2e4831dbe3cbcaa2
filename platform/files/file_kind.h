#pragma once
// What a name that a host reads or writes as a file stands for, followed
// through its links, told at once (a FIFO is never opened for reading or writing).
//   fileKind("a.cpp") == FileKind::Regular;  fileKind("missing.cpp") == FileKind::Missing
//   fileKind("a.fifo") == FileKind::Other;   fileKind("src") == FileKind::Other (a folder)
// Both systems give the same words for the same cause ("No such file or directory",
// "Permission denied", "No space left on device"), so that both hosts say the same.

#include <filesystem>
#include <stdexcept>

namespace scrivlet::files {

enum class FileKind { Missing, Regular, Other };

// Why a file could not be looked at, in the system's words.
class FileKindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

FileKind fileKind(const std::filesystem::path& file);

}  // namespace scrivlet::files
