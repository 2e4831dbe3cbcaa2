#include "tests/support/failure_kinds.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

#include "core/error.h"

namespace scrivlet::testing {

const std::vector<FailureKind>& failureKinds() {
  static const String kRuntime = u"Scrivlet";  // the library's base name, the runtime errors' source
  static const std::vector<FailureKind> kinds = {
      {"the add-in's Error", std::make_exception_ptr(Error(70, u"IDE", u"Permission denied")), 70, u"IDE",
       u"Permission denied"},
      {"std::bad_alloc", std::make_exception_ptr(std::bad_alloc()), 7, kRuntime, u"Out of memory"},
      {"std::length_error", std::make_exception_ptr(std::length_error("basic_string::_M_create")), 7,
       kRuntime, u"Out of memory"},
      {"std::out_of_range", std::make_exception_ptr(std::out_of_range("basic_string::substr")), 5,
       kRuntime, u"Invalid procedure call or argument"},
      {"std::system_error",
       std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::io_error), "write")), 5,
       kRuntime, u"Invalid procedure call or argument"},
      {"an exception of no standard type", std::make_exception_ptr(42), 5, kRuntime,
       u"Invalid procedure call or argument"},
  };
  return kinds;
}

void expectEachKindFailsAsItsError(const std::function<void(const FailureKind& kind)>& call,
                                   const std::function<void()>& after) {
  for (const auto& kind : failureKinds()) {
    SCOPED_TRACE(kind.name);
    try {
      call(kind);
      ADD_FAILURE() << "no failure";
    } catch (const Error& error) {
      EXPECT_EQ(error.number(), kind.number);
      EXPECT_EQ(error.source(), kind.source);
      EXPECT_EQ(error.description(), kind.description);
    }
    after();
  }
}

}  // namespace scrivlet::testing
