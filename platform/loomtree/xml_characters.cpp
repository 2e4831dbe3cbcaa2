#include "platform/loomtree/xml_characters.h"

namespace scrivlet {
namespace {


struct Range {
  char32_t first;
  char32_t last;
};

template <std::size_t N>
bool inRanges(char32_t c, const Range (&ranges)[N]) {
  for (const auto& range : ranges) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

bool isNameStart(char32_t c) {
  static constexpr Range kStart[] = {
      {U'A', U'Z'},       {U'_', U'_'},       {U'a', U'z'},       {0xC0, 0xD6},
      {0xD8, 0xF6},       {0xF8, 0x2FF},      {0x370, 0x37D},     {0x37F, 0x1FFF},
      {0x200C, 0x200D},   {0x2070, 0x218F},   {0x2C00, 0x2FEF},   {0x3001, 0xD7FF},
      {0xF900, 0xFDCF},   {0xFDF0, 0xFFFD},   {0x10000, 0xEFFFF},
  };
  return inRanges(c, kStart);
}

bool isNameChar(char32_t c) {
  static constexpr Range kMore[] = {
      {U'-', U'.'}, {U'0', U'9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
  };
  return isNameStart(c) || inRanges(c, kMore);
}

}  // namespace

std::optional<char32_t> firstCharacterXmlCannotCarry(StringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isHighSurrogate(c)) {
      if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        ++i;
        continue;
      }
      return c;
    }
    if (isLowSurrogate(c)) return c;
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) return c;
  }
  return std::nullopt;
}

bool isXmlName(StringView name) {
  if (name.empty() || firstCharacterXmlCannotCarry(name)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool first = i == 0;
    char32_t c = name[i];
    if (isHighSurrogate(name[i])) {  // paired: firstCharacterXmlCannotCarry found none alone
      c = codePointOfPair(name[i], name[i + 1]);
      ++i;
    }
    if (!(first ? isNameStart(c) : isNameChar(c))) return false;
  }
  return true;
}

String codePointName(char32_t codePoint) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String digits;
  do {
    digits.insert(digits.begin(), kDigits[codePoint % 16]);
    codePoint /= 16;
  } while (codePoint != 0);
  while (digits.size() < 4) digits.insert(digits.begin(), u'0');
  return u"U+" + digits;
}

}  // namespace scrivlet
