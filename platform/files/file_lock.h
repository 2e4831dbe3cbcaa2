#pragma once
// An advisory lock on a file that replaceFile replaces, so that runs which read a file,
// change it and replace it take turns instead of each replacing what the other read.
//   FileLock held("a.cpp", std::chrono::seconds(10));  // waits while another run holds it
//   ... read a.cpp, replace it ...                     // released when `held` goes
// The lock is on the file the name stands for (links followed). A replacement renames a
// new file over the name, so on POSIX, where the lock is the file's own, a lock that was had
// on the file it replaced is let go and taken again on the new one: whoever holds it holds
// the file the name stands for now. On Windows it is the full name's (two links to one file
// are two names there). Only a regular file is locked; anything else is left to the read
// that refuses it.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace scrivlet::files {

// Another holder kept the lock for the whole bound.
class FileLockTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileLock {
 public:
  // Throws FileReadError when the file cannot be opened, FileLockTimeout after `bound`.
  FileLock(const std::filesystem::path& file, std::chrono::milliseconds bound);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  struct Held;

 private:
  std::unique_ptr<Held> held_;
};

}  // namespace scrivlet::files
