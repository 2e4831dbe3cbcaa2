#pragma once
// POSIX only: a file descriptor closed when it goes out of scope, and the names in a folder
// opened as one.
//   const Descriptor folder(::open("d", O_RDONLY | O_DIRECTORY));
//   entryNames(folder.get()) == std::vector<std::string>{".", "..", "a.cpp"}   // in no order

#include <dirent.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace scrivlet::files {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Empty where it cannot be listed (a folder opened only as a path).
inline std::vector<std::string> entryNames(int folder) {
  std::vector<std::string> found;
  const int listed = ::dup(folder);
  if (listed < 0) return found;
  DIR* entries = ::fdopendir(listed);
  if (!entries) {
    ::close(listed);
    return found;
  }
  ::rewinddir(entries);  // the copy shares its place in the folder with the descriptor
  while (const dirent* entry = ::readdir(entries)) found.emplace_back(entry->d_name);
  ::closedir(entries);
  return found;
}

}  // namespace scrivlet::files
