// The file read whole, on either system: its blocks gathered in one buffer sized once.
#include "platform/files/file_reading.h"

#include <algorithm>

namespace scrivlet::files {

void GatheredBytes::expect(std::size_t size) { bytes.reserve(std::min(size, most_) + 1); }

std::string readRegularFile(const std::filesystem::path& file, std::size_t most) {
  GatheredBytes gathered(most);
  readRegularFile(file, most, gathered);
  return std::move(gathered.bytes);
}

}  // namespace scrivlet::files
