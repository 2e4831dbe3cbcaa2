#pragma once
// A failure of the stand-in IDE's own side that can happen inside a call into the add-in:
// its dialog's user, its headless dialog, the person's terminal. It crosses the add-in as it
// is (studio.exe's window user rethrows its failures once the add-in's call has returned),
// so that the command line reports it as the host's failure and not as the add-in's.
//   throw HostFailure("the terminal of standard input has gone");

#include <stdexcept>

namespace scrivlet::standin {

class HostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace scrivlet::standin
