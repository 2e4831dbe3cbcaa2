#pragma once
// Line n (0-based) of the active document as the IDE holds it, with its CR LF (none on the
// last line); nothing for a line beyond the last.

#include <cstddef>
#include <functional>
#include <optional>

#include "core/text.h"

namespace scrivlet {

using LineSource = std::function<std::optional<String>(std::size_t line)>;

}  // namespace scrivlet
