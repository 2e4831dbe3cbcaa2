#pragma once
// Writing a file so that every reader, and every crash or kill, sees either
// the old file whole or the new one whole. The bytes go to a new file beside the target
// (".NAME.PROCESS.N.tmp" in the same folder, PROCESS this process's id and start time), are
// flushed to the disk and the new file is renamed over the target.
//   replaceFile("src/a.cpp", bytes);  // a.cpp keeps its mode; a link keeps linking, its target
//                                     // is what is replaced
//   replaceFile("ro.cpp", bytes);     // throws FileWriteError "Permission denied": read-only
//   replaceFile("a.fifo", bytes);     // throws FileWriteError "not a file"
//   replaceFile("two.cpp", bytes);    // a file of two hard links: FileWriteError "it has 2 names
//                                     // (hard links), which a new file in its place would part; ..."
//   replaceFile("ro/a.cpp", bytes);   // FileWriteError "the folder 'ro' lets no new file be made
//                                     // in it: Permission denied"
// The new file has the old one's owner and group where the user may give them (root may),
// and its set-user-id, set-group-id and sticky bits only when both were kept: a replacement
// never grants more than the old file did. Windows gives it the old file's access list and
// attributes.
// After a failure the target is as it was and the new file is gone. Temporary files that an
// earlier process of this user left beside the target (it was killed mid-write) are removed
// first, once that process no longer runs; those of a process that still runs, another
// user's, and a folder or a link of such a name are never touched.
// A file-size limit (ulimit -f) fails the write with "File too large" only where the
// process ignores SIGXFSZ, which the stand-in's main does; under Wine, where it cannot,
// the writer stops short of the limit it can read (file_size_limit_windows.h).

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace scrivlet::files {

// Why a file could not be written, in the system's words: "No space left on device", with
// the system's error where it refused (none for "not a file").
class FileWriteError : public std::runtime_error {
 public:
  explicit FileWriteError(const std::string& what, std::error_code cause = {})
      : std::runtime_error(what), cause_(cause) {}
  const std::error_code& cause() const { return cause_; }

 private:
  std::error_code cause_;
};

void replaceFile(const std::filesystem::path& file, std::string_view bytes);
// The same with the bytes handed over in blocks, for a writer that never holds them all:
// `writeBlocks` calls its argument with each block in order. What it throws leaves the
// target as it was, as a failed write does.
//   replaceFile("big.cpp", [&](const BlockWriter& write) { editor.writeBytes(write); });
using BlockWriter = std::function<void(std::string_view block)>;
void replaceFile(const std::filesystem::path& file, const std::function<void(const BlockWriter&)>& writeBlocks);

// The regular files that this user's processes which no longer run left beside `file` under
// replacementName: removed, as far as they can be (own_files.h). replaceFile and
// HeldFile::replace do this themselves first.
void removeStaleReplacements(const std::filesystem::path& file);
// Whether `entry` is replacementName's name for a file `name` of a process other than this one.
//   isReplacementOfAnother(".a.cpp.77-5120.3.tmp", "a.cpp") == true   // this process is not 77
bool isReplacementOfAnother(const std::string& entry, const std::string& name);
// Whether `entry` is replacementName's name for a file `name` of a process, other than this
// one, that has ended (system::processEnded).
//   isStaleReplacement(".a.cpp.4194305-77.1.tmp", "a.cpp") == true   // no process 4194305 runs
bool isStaleReplacement(const std::string& entry, const std::string& name);
// The same for folders built beside `folder` under replacementName: each of this user's
// (no link) that holds only files of this user's that `chosen` picks goes, with them.
void removeStaleFolders(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& chosen);

// Where a replacement of `file` is written by the process `process` (its
// system::processIdentity), the n-th time.
//   replacementName("d/a.cpp", "77-5120", 3) == "d/.a.cpp.77-5120.3.tmp"
std::filesystem::path replacementName(const std::filesystem::path& file, const std::string& process,
                                      unsigned long n);

}  // namespace scrivlet::files
