#pragma once
// Drops leading white space one piece per call: a blank or a tab, then every blank that
// follows it. Each character dropped is traced under "myTrimLeft()" as "removing space"
// or "removing tab".
//   myTrimLeft(u"  \tint") == u"\tint"       (two "removing space")
//   myTrimLeft(u"\t\tint") == u"\tint"       (one "removing tab")
//   myTrimLeft(u"\t  int") == u"int"         ("removing tab", then two "removing space")
//   myTrimLeft(u"int") == u"int"             (no trace line)

#include "core/text.h"

namespace scrivlet {

String myTrimLeft(String text);

}  // namespace scrivlet
