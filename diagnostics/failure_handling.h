#pragma once
// How a working procedure handles failure: it catches every failure of its whole body and
// gives a neutral result (false, the empty text, no object) instead. Nothing the body did
// before the failure is undone, and a failure of the handler itself (its trace line cannot
// be written) passes out to the caller.
//
// Every exception is handled as the add-in's Error, as caughtError() (core/error.h) makes it.
//
//   String text = tracingFailures(u"extractMethodText()", [&] { return readSignature(); });
//     // readSignature() throws std::bad_alloc: "Error: Out of memory" is traced under
//     // "extractMethodText()" and text == u""
//   std::int16_t active = handlingFailures([&] { return ask(); },
//                                          [](const Error&) { return kFalse16; });
//     // any failure of ask(): active == 0, nothing traced

#include <utility>

#include "core/error.h"
#include "core/text.h"
#include "diagnostics/trace_log.h"

namespace scrivlet {

// body()'s result, or, when body fails, onFailure(the failure as an Error)'s.
template <class Body, class Handler>
auto handlingFailures(Body&& body, Handler&& onFailure) -> decltype(body()) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return std::forward<Handler>(onFailure)(caughtError());
  }
}

// body()'s result, or, when body fails, "Error: " and the description traced under
// `procedure` and the neutral result.
template <class Body>
auto tracingFailures(const String& procedure, Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  return handlingFailures(std::forward<Body>(body), [&procedure](const Error& error) {
    traceLog(procedure, u"Error: " + error.description());
    return Result();
  });
}

}  // namespace scrivlet
