#pragma once
// Text as the Scripting Runtime writes it on a US system: Windows-1252, one byte a
// character, '?' for each character the code page cannot represent.
//   toWindows1252(u"caf\u00E9 \u20AC \u4E00") == "caf\xE9 \x80 ?"

#include <string>

#include "core/text.h"

namespace scrivlet::standin {

std::string toWindows1252(StringView text);

}  // namespace scrivlet::standin
