#pragma once
// Loomtree's own errors, source "Loomtree", numbered from vbObjectError + 512 as a COM
// component numbers its own; both hosts' libraries fail with these numbers and texts, so
// that they trace the same lines. Besides them come the runtime's 5 (a kind other than 1)
// and 7.
//   throw loomtreeError(kLoomtreeNoDocument, u"No document is loaded");

#include <cstdint>

#include "core/error.h"

namespace scrivlet {

enum LoomtreeErrorNumber : std::int32_t {
  kLoomtreeNotWellFormed = -2147221504 + 512 + 1,  // not XML, or cut short
  kLoomtreeDocumentType,                           // a DOCTYPE: Loomtree reads none
  kLoomtreeCannotRead,                             // no file, not a file, too large
  kLoomtreeCannotWrite,                            // the old file is left as it was
  kLoomtreeNotAnElement,                           // a node that createElement never made
  kLoomtreeNotAName,                               // an element or value name that XML forbids
  kLoomtreeNoSuchElement,
  kLoomtreeNoDocument,                             // nothing loaded, no root set
  kLoomtreeCannotAppend,                           // a foreign node, or one's own ancestor
  kLoomtreeCharacterNotAllowed,                    // U+0001, U+FFFE, a lone surrogate, ...
  kLoomtreeTooManyValues,                          // see platform/loomtree/xml_limits.h
  kLoomtreeEncodingNotRead,                        // see platform/loomtree/xml_limits.h
};

inline Error loomtreeError(LoomtreeErrorNumber number, const String& description) {
  return Error(number, u"Loomtree", description);
}

}  // namespace scrivlet
