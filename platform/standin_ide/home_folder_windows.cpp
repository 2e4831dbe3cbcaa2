// Windows only: the home folder is the user's profile.
#include <cstdlib>

#include "platform/standin_ide/home_folder.h"

namespace scrivlet::standin {

std::filesystem::path homeFolder() {
  const char* profile = std::getenv("USERPROFILE");
  return profile && *profile ? std::filesystem::path(profile) : std::filesystem::path();
}

}  // namespace scrivlet::standin
