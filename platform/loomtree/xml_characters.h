#pragma once
// What an XML 1.0 file can carry, for the tag file's writer:
//   firstCharacterXmlCannotCarry(u"a\u0001b") == U'\u0001'
//   firstCharacterXmlCannotCarry(u"\t\r\n\U0001F600") == std::nullopt  (written as references or UTF-8)
//   isXmlName(u"Tag") == true; isXmlName(u"x:Tag"), isXmlName(u"1Tag"), isXmlName(u"") == false
//   codePointName(0x1) == u"U+0001"

#include <optional>

#include "core/text.h"

namespace scrivlet {

std::optional<char32_t> firstCharacterXmlCannotCarry(StringView text);
bool isXmlName(StringView name);  // a name without a namespace prefix
String codePointName(char32_t codePoint);

}  // namespace scrivlet
