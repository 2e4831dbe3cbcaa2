#pragma once
// What the stand-in IDE itself cannot do: a usage error, a file it cannot read or write,
// a script line it cannot carry out. The command line ends with status 2. Raised inside a
// call into the add-in, it leaves the call as it is (platform/standin_ide/host_failure.h).

#include <string>
#include <utility>

#include "platform/standin_ide/host_failure.h"

namespace scrivlet::studio {

class HostError : public standin::HostFailure {
 public:
  using HostFailure::HostFailure;
};

// Arguments that do not fit the command line; reported with the usage text.
class UsageError : public HostError {
 public:
  using HostError::HostError;
};

// What a filter cannot do once it has read its input (`document -`, or with --stdout): the
// input goes to standard output as it came, before the message, so that an editor's buffer
// is never replaced by nothing.
class FilterError : public HostError {
 public:
  FilterError(const std::string& what, std::string input) : HostError(what), input_(std::move(input)) {}
  const std::string& input() const { return input_; }

 private:
  std::string input_;
};

}  // namespace scrivlet::studio
