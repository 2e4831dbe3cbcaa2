#pragma once
// What the stand-in IDE itself cannot do: a usage error, a file it cannot read or write,
// a script line it cannot carry out. The command line ends with status 2. Raised inside a
// call into the add-in, it leaves the call as it is (platform/standin_ide/host_failure.h).

#include <functional>
#include <ostream>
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

// Input larger than a run reads: refused before it is read where its size shows.
class InputTooLarge : public HostError {
 public:
  using HostError::HostError;
};

// What a filter cannot do with its input (`document -`, or with --stdout): giveBack writes
// the input to standard output as it came, before the message, so that an editor's buffer
// is never replaced by nothing; it streams what was not read yet.
class FilterError : public HostError {
 public:
  using GiveBack = std::function<void(std::ostream& out)>;
  FilterError(const std::string& what, GiveBack giveBack) : HostError(what), giveBack_(std::move(giveBack)) {}
  void giveBack(std::ostream& out) const { giveBack_(out); }

 private:
  GiveBack giveBack_;
};

}  // namespace scrivlet::studio
