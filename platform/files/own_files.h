#pragma once
// Removing what this user's own runs left behind, and nothing else: a regular file that
// belongs to the user running the process, found in the one folder named, by its name. A
// link is never followed and never removed, a folder never emptied unless asked for by
// name, and nothing outside the folder is reached. Best effort: what cannot be looked at
// or removed stays.
//   removeOwnFiles("d", [](auto& name) { return name == ".a.cpp.77.1.tmp"; });
//     // removes d/.a.cpp.77.1.tmp if it is this user's regular file; a folder or a link of
//     // that name, or another user's file, stays
//   removeOwnFolder("d", ".Bin.77.1.tmp", chosen);
//     // the folder d/.Bin.77.1.tmp (this user's, no link), when all it holds is files of
//     // this user's that `chosen` picks: those removed, then the folder; else all stays

#include <filesystem>
#include <functional>
#include <string>

namespace scrivlet::files {

using ChosenName = std::function<bool(const std::string& name)>;

void removeOwnFiles(const std::filesystem::path& folder, const ChosenName& chosen);
void removeOwnFolder(const std::filesystem::path& folder, const std::string& name, const ChosenName& chosen);

}  // namespace scrivlet::files
