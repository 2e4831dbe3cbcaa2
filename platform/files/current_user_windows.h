// Windows only: the user this process runs as, for the file replacement and the cleanup.
#pragma once
// The TOKEN_USER of this process's token (its User.Sid names the user), or empty when the
// system does not say.
//   const auto user = currentUser();
//   if (!user.empty()) EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);

#include <vector>

namespace scrivlet::files {

std::vector<char> currentUser();

}  // namespace scrivlet::files
