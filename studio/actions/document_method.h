#pragma once
// The command Scrivlet run with the caret at the start of a line of the session's active
// document, as a person asks for it from any front end; the add-in must be connected. A
// header counts as typed when the document changed and the command ran to its end (a
// header typed and then a failure is none); else the run says why, in plain words
// (studio/actions/nothing_typed.h). The Output window's lines are handed to `outputLine` as
// they are printed, and none is kept: a signature of megabytes that the trace quotes four
// times is not held four times more.
//   const auto documented = documentMethod(session, 3);
//   documented.ran                  false: the add-in failed (the session has reported it)
//   documented.typed                a header is in the document
//   documented.whyNothingWasTyped   "the line starts with a comment: String is not a method, ..."

#include <cstdint>
#include <functional>
#include <optional>

#include "core/text.h"
#include "studio/session/session.h"

namespace scrivlet::studio {

struct DocumentedMethod {
  bool ran = false;
  bool typed = false;
  std::optional<String> whyNothingWasTyped;  // when it ran and typed nothing
};

DocumentedMethod documentMethod(Session& session, std::int64_t line,
                                const std::function<void(const String& line)>& outputLine = {});

}  // namespace scrivlet::studio
