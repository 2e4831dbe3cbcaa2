// POSIX only: removing this user's own files, each looked at and removed through its
// folder's descriptor, so that no link on the way is followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files/descriptor_posix.h"
#include "platform/files/own_files.h"

namespace scrivlet::files {
namespace {

class Folder {
 public:
  explicit Folder(int fd) : fd_(fd) {}
  int get() const { return fd_.get(); }

  std::vector<std::string> names() const { return entryNames(fd_.get()); }

 private:
  Descriptor fd_;
};

bool own(const struct stat& status) { return status.st_uid == ::geteuid(); }

bool ownRegularFile(const Folder& folder, const std::string& name) {
  struct stat status {};
  return ::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
         own(status);
}

bool dots(const std::string& name) { return name == "." || name == ".."; }

void removeOwnFilesIn(const Folder& folder, const ChosenName& chosen) {
  if (folder.get() < 0) return;
  for (const auto& name : folder.names()) {
    if (chosen(name) && ownRegularFile(folder, name)) ::unlinkat(folder.get(), name.c_str(), 0);
  }
}

}  // namespace

void removeOwnFiles(const std::filesystem::path& folder, const ChosenName& chosen) {
  const Folder opened(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  removeOwnFilesIn(opened, chosen);
}

void removeOwnFolder(const std::filesystem::path& folder, const std::string& name, const ChosenName& chosen) {
  const Folder parent(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.get() < 0) return;
  const Folder inside(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (inside.get() < 0 || ::fstat(inside.get(), &status) != 0 || !own(status)) return;
  const auto names = inside.names();
  for (const auto& entry : names) {
    if (!dots(entry) && !(chosen(entry) && ownRegularFile(inside, entry))) return;
  }
  removeOwnFilesIn(inside, chosen);
  ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);  // fails, as it should, unless empty
}

}  // namespace scrivlet::files
