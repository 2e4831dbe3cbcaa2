#pragma once
// The home folder of the user running the process: $HOME, else what the system's user
// database says of the user; empty when neither names one (never the current folder).

#include <filesystem>

namespace scrivlet::standin {

std::filesystem::path homeFolder();

}  // namespace scrivlet::standin
