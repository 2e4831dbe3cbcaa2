#pragma once
// Every kind of exception a working procedure may meet in its body, with the error it is
// handled as: the add-in's Error as it is, any other as the runtime error that stands for it.
//   for (const auto& kind : failureKinds()) {
//     SCOPED_TRACE(kind.name);
//     fake.failure = kind.failure;   // std::rethrow_exception(kind.failure) where it fails
//     ... EXPECT_EQ(lastTraceLine, u"Error: " + kind.description);
//   }

#include <cstdint>
#include <exception>
#include <vector>

#include "core/text.h"

namespace scrivlet::testing {

struct FailureKind {
  const char* name;
  std::exception_ptr failure;
  // The error it is handled as.
  std::int32_t number;
  String source;
  String description;
};

const std::vector<FailureKind>& failureKinds();

}  // namespace scrivlet::testing
