// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The runtime's own text for an error that a component raised by number alone (Wine's
// Scripting Runtime gives its errors no description): as an automation client reads it,
// the number's standard text under the library's own name.
//   withRuntimeText(Error(70, u"", u"")) is Error(70, u"Scrivlet", u"Permission denied")
//   withRuntimeText(Error(70, u"S", u"own text")) is left as it is

#include "core/error.h"

namespace scrivlet::win32 {

Error withRuntimeText(const Error& error);

}  // namespace scrivlet::win32
