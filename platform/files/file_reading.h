#pragma once
// Reading what a host takes as a file (FILE, a script, the tag file), told apart at once from
// what is no file: a name is followed through its links, and a FIFO is never waited on.
//   readRegularFile("Tags.xml", 8 << 20)   // its bytes, at most 8 MiB and one more
//   readRegularFile("a.fifo", 100)         // throws FileReadError "not a file", as for a folder
//   readRegularFile("missing.cpp", 100)    // throws FileReadError "No such file or directory"
// Both systems give the same words for the same cause ("No such file or directory",
// "Permission denied", "No space left on device"), so that both hosts say the same.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scrivlet::files {

// Why a file could not be looked at or read, in the system's words, or "not a file".
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes, no more than `most` and one byte beyond (enough to tell that it holds
// more than `most`), when it is a regular file or a link to one.
std::string readRegularFile(const std::filesystem::path& file, std::size_t most);

}  // namespace scrivlet::files
