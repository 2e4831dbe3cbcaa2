// Where the system takes no hint of huge pages (Windows gives them only to a process with
// the right to lock pages, in memory of its own kind).
#include "platform/standin_ide/huge_pages.h"

namespace scrivlet::standin {

void preferHugePages(const void*, std::size_t) {}

}  // namespace scrivlet::standin
