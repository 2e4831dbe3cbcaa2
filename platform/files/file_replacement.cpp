#include "platform/files/file_replacement.h"

#include <optional>
#include <system_error>

#include "platform/files/file_replacement_system.h"
#include "platform/files/held_file.h"
#include "platform/files/own_files.h"

namespace scrivlet::files {
namespace {

// The process in ".NAME.PROCESS.N.tmp", when `entry` is such a name for `name`.
bool replacementOwner(const std::string& entry, const std::string& name, std::string& owner) {
  const std::string prefix = "." + name + ".";
  const std::string suffix = ".tmp";
  if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const auto middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
  const auto dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size()) return false;
  const auto n = middle.substr(dot + 1);
  if (n.find_first_not_of("0123456789") != std::string::npos) return false;
  owner = middle.substr(0, dot);
  return true;
}

}  // namespace

bool isReplacementOfAnother(const std::string& entry, const std::string& name) {
  std::string owner;
  return replacementOwner(entry, name, owner) && owner != system::processIdentity();
}

bool isStaleReplacement(const std::string& entry, const std::string& name) {
  std::string owner;
  return replacementOwner(entry, name, owner) && owner != system::processIdentity() && system::processEnded(owner);
}

// Best effort: what cannot be listed or removed stays, and the write itself goes on.
void removeStaleReplacements(const std::filesystem::path& file) {
  const auto name = file.filename().u8string();
  removeOwnFiles(file.parent_path(), [&](const std::string& entry) { return isStaleReplacement(entry, name); });
}

void removeStaleFolders(const std::filesystem::path& folder, const ChosenName& chosen) {
  const auto name = folder.filename().u8string();
  std::error_code failure;
  for (std::filesystem::directory_iterator entries(folder.parent_path(), failure), end;
       !failure && entries != end; entries.increment(failure)) {
    const auto entry = entries->path().filename().u8string();
    if (isStaleReplacement(entry, name)) removeOwnFolder(folder.parent_path(), entry, chosen);
  }
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  replaceFile(file, [bytes](const BlockWriter& write) { write(bytes); });
}

void replaceFile(const std::filesystem::path& file, const std::function<void(const BlockWriter&)>& writeBlocks) {
  std::optional<HeldFile> held;
  try {
    held.emplace(file);
  } catch (const FileReadError& failure) {
    throw FileWriteError(failure.what());
  }
  held->replace(writeBlocks);
}

namespace system {

FileWriteError partingLinksError(unsigned long names) {
  return FileWriteError("it has " + std::to_string(names) +
                        " names (hard links), which a new file in its place would part; nothing was written");
}

FileWriteError refusedByFolderError(const std::filesystem::path& folder, const std::string& why,
                                    std::error_code cause) {
  const auto name = folder.empty() ? std::string(".") : folder.u8string();
  return FileWriteError("the folder '" + name + "' lets no new file be made in it: " + why, cause);
}

}  // namespace system

std::filesystem::path replacementName(const std::filesystem::path& file, const std::string& process,
                                      unsigned long n) {
  return file.parent_path() / std::filesystem::u8path("." + file.filename().u8string() + "." + process + "." +
                                                      std::to_string(n) + ".tmp");
}

}  // namespace scrivlet::files
