#include "tests/faults/fault_fixture.h"

#include "platform/standin_ide/installation.h"

namespace scrivlet::testing {

StudioFaults::StudioFaults() { std::filesystem::create_directories(ideFolder()); }

std::filesystem::path StudioFaults::write(const std::string& name, const std::string& bytes) const {
  const auto file = folder_.path() / name;
  writeBytes(file, bytes);
  return file;
}

ChildRun StudioFaults::studio(std::vector<std::string> args, ChildLimits limits) const {
  args.insert(args.begin(), {"--drive-c", driveC().string()});
  return runStudioChild(args, limits);
}

ChildRun StudioFaults::script(const std::string& text, ChildLimits limits) const {
  return studio({"run", write("session.txt", text).string()}, limits);
}

std::string installedTagFile() { return std::string(standin::installedTagFile()); }

}  // namespace scrivlet::testing
