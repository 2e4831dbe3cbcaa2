#pragma once
// Line numbers, counts and loop counters are signed 16-bit; what does not fit overflows.

#include <cstdint>

#include "core/error.h"

namespace scrivlet {

// toInt16(32767) == 32767; toInt16(32768) throws overflowError().
inline std::int16_t toInt16(std::int64_t value) {
  if (value < INT16_MIN || value > INT16_MAX) throw overflowError();
  return static_cast<std::int16_t>(value);
}

// Booleans that cross the COM boundary: true is -1.
inline constexpr std::int16_t kTrue16 = -1;
inline constexpr std::int16_t kFalse16 = 0;

}  // namespace scrivlet
