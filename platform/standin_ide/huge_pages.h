#pragma once
// A text of many MiB is written whole as it is decoded, and freed whole: where the system
// has huge pages, asking for them takes the page faults of both down by hundreds.

#include <cstddef>

namespace scrivlet::standin {

// Only a hint: where the system refuses it or has no such pages, the memory stays in pages
// of the usual size.
void preferHugePages(const void* data, std::size_t bytes);

}  // namespace scrivlet::standin
