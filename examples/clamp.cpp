// An example for Scrivlet. With the caret on the first line of a method, the Scrivlet
// command types a documentation header above it:
//   studio document examples/clamp.cpp --line 6 --stdout
#include <algorithm>

int clamp(int nValue, int nLow, int nHigh)
{
    return std::min(std::max(nValue, nLow), nHigh);
}

int main() { return clamp(7, 0, 5) == 5 ? 0 : 1; }
