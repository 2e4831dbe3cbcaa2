#include "step.h"

namespace {
  int step(int /*iteration*/, double /*dt*/)
  {
    return 0; // ≤ n
  }
}
