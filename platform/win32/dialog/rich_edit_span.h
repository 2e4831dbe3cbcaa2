#pragma once
// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
// Where a rich edit's text must change to go from one text to the next, so that a write
// replaces only that span: a whole replacement lays out the whole text again, on every key.
// The rich edit holds a line break (CR LF, CR or LF) as one character; a span never starts
// or ends inside a CR LF pair, which it would hold as two breaks.
//   heldLength(u"a\r\nb\nc") == 5
//   changedSpan(u"ab\r\ncd", u"ab\r\nXcd") is {4, 4, 5}   // "X" inserted at 4
//   changedSpan(u"a\rb", u"a\r\nb") is {1, 2, 3}           // the CR replaced too

#include <cstddef>

#include "core/text.h"

namespace scrivlet::win32 {

// Units of `from` in [start, fromEnd) become the units of `to` in [start, toEnd).
struct ChangedSpan {
  std::size_t start;
  std::size_t fromEnd;
  std::size_t toEnd;
};

ChangedSpan changedSpan(StringView from, StringView to);

// The text's length as the rich edit holds it.
std::size_t heldLength(StringView text);

// How many units of the text's start the rich edit holds in `held` characters, without
// cutting a CR LF pair or a surrogate pair.
//   unitsHeldWithin(u"ab\r\ncd", 3) == 4; unitsHeldWithin(u"ab\r\ncd", 2) == 2
std::size_t unitsHeldWithin(StringView text, std::size_t held);

}  // namespace scrivlet::win32
