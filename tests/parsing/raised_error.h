#pragma once
// The Error a call raises, for checking number, source and description in one place.
//   EXPECT_EQ(raisedError([&] { s.Fields(0); }), componentFailureError());

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>

#include "core/error.h"

namespace scrivlet {

inline bool operator==(const Error& a, const Error& b) {
  return a.number() == b.number() && a.source() == b.source() &&
         a.description() == b.description();
}

inline void PrintTo(const Error& error, std::ostream* out) {
  *out << error.number() << " " << toUtf8(error.source()) << " \"" << error.what() << "\"";
}

namespace testing {

// Anything but an Error (or no error at all) yields nothing.
template <class Call>
std::optional<Error> raisedError(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const Error& error) {
    return error;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace testing
}  // namespace scrivlet
