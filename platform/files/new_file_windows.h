#pragma once
// Windows only: the new file that replaces a file, made beside it in the folder held, and the
// access list it is given, for HeldFile.
//   NewFile created(folder, target, shownFolder, accessOf(target), FILE_ATTRIBUTE_NORMAL);
//   created.write(writeBlocks);                  // flushed
//   created.renameOver(true);                    // false: something took a name that was free
//   FileHandle held = created.release();         // open still, under the target's name
// A NewFile that was not renamed is deleted when it goes. Others may open it as they open
// the file it replaces (to read, write and rename, which the rename needs): once it has the
// target's name, another run on the file opens it and waits for its turn.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/files/file_replacement.h"
#include "platform/files/held_folder_windows.h"
#include "platform/win32/handles/unique_handle.h"

namespace scrivlet::files::system {

// Who may do what with the file, for its replacement: empty where it cannot be told.
std::vector<char> accessOf(const std::filesystem::path& file);

class NewFile {
 public:
  // `shownFolder` is the folder as messages name it when it lets no new file be made.
  NewFile(const HeldFolder& folder, const std::filesystem::path& target, const std::filesystem::path& shownFolder,
          std::vector<char>& access, DWORD attributes);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void write(const std::function<void(const BlockWriter&)>& writeBlocks);
  bool renameOver(bool replacing);
  HANDLE handle() const { return file_.get(); }
  win32::FileHandle release() { return std::move(file_); }

 private:
  const HeldFolder& folder_;
  std::filesystem::path target_;
  win32::FileHandle file_;
  std::uint64_t size_ = 0;  // written so far
  bool renamed_ = false;
};

}  // namespace scrivlet::files::system
