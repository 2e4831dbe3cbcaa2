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
#include <string_view>

namespace scrivlet::files {

// Why a file could not be looked at or read, in the system's words, or "not a file".
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes, no more than `most` and one byte beyond (enough to tell that it holds
// more than `most`), when it is a regular file or a link to one.
std::string readRegularFile(const std::filesystem::path& file, std::size_t most);

// Where a reading hands the bytes: first the size the file has when it is opened (it may
// still grow or shrink), then every block in order, none of them kept once handed over.
class ByteReceiver {
 public:
  virtual void expect(std::size_t size) = 0;
  virtual void receive(std::string_view block) = 0;

 protected:
  ~ByteReceiver() = default;
};

// A receiver that keeps the bytes, in one buffer sized once, to `most` + 1 bytes at the most.
class GatheredBytes final : public ByteReceiver {
 public:
  explicit GatheredBytes(std::size_t most) : most_(most) {}
  void expect(std::size_t size) override;
  void receive(std::string_view block) override { bytes += block; }
  std::string bytes;

 private:
  std::size_t most_;
};

// The same bytes, to `receiver` a block of up to a MiB at a time: a large file is never
// held whole. Gives how many it handed over (most + 1 for a file larger than `most`).
std::size_t readRegularFile(const std::filesystem::path& file, std::size_t most, ByteReceiver& receiver);

// How large the blocks of a reading are: a MiB, or less for a smaller file (its size as
// the system tells it, and one byte more, where its end shows), but no less than a page.
inline constexpr std::size_t kReadBlockBytes = std::size_t{1} << 20;
constexpr std::size_t readBlockBytes(std::size_t fileSize) {
  return fileSize < kReadBlockBytes ? (fileSize < 4096 ? 4096 : fileSize + 1) : kReadBlockBytes;
}

}  // namespace scrivlet::files
