#pragma once
// What the stand-in IDE itself cannot do: a usage error, a file it cannot read or write,
// a script line it cannot carry out. The command line ends with status 2.

#include <stdexcept>
#include <string>

namespace scrivlet::studio {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments that do not fit the command line; reported with the usage text.
class UsageError : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace scrivlet::studio
