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
#include <functional>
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

// For each kind: `call` (which has it thrown where the test puts it) fails with the Error the
// kind is handled as; `after` then tidies up.
//   expectEachKindFailsAsItsError([&](const FailureKind& kind) { ...; binding.connect(app, -1, 1); },
//                                 [&] { binding.disconnect(0); });
void expectEachKindFailsAsItsError(const std::function<void(const FailureKind& kind)>& call,
                                   const std::function<void()>& after);

}  // namespace scrivlet::testing
