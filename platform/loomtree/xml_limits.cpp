#include "platform/loomtree/xml_limits.h"

#include "tags/loomtree_errors.h"

namespace scrivlet {
namespace {

// The file's text as its code units: bytes, or 16-bit units where it begins as UTF-16
// does (a byte-order mark, or '<' as two bytes). A byte-order mark is not among them.
class CodeUnits {
 public:
  explicit CodeUnits(std::string_view bytes) : bytes_(bytes) {
    const auto at = [&](std::size_t i) {
      return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
    };
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)) {
      width_ = 2;
      bigEndian_ = at(0) == 0xFE;
      first_ = 2;
    } else if ((at(0) == '<' && at(1) == 0) || (at(0) == 0 && at(1) == '<')) {
      width_ = 2;
      bigEndian_ = at(0) == 0;
    } else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
      first_ = 3;
    }
  }

  bool utf16() const { return width_ == 2; }
  std::size_t size() const { return (bytes_.size() - first_) / width_; }
  char32_t operator[](std::size_t i) const {
    const auto byte = [&](std::size_t offset) {
      return static_cast<unsigned char>(bytes_[first_ + i * width_ + offset]);
    };
    if (width_ == 1) return byte(0);
    return bigEndian_ ? (char32_t{byte(0)} << 8) | byte(1) : (char32_t{byte(1)} << 8) | byte(0);
  }

  // True when the units from `at` on spell `text`.
  bool spell(std::size_t at, std::string_view text) const {
    if (at + text.size() > size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((*this)[at + i] != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t first_ = 0;
  std::size_t width_ = 1;
  bool bigEndian_ = false;
};

constexpr std::string_view kEightBitEncodingsRead[] = {"UTF-8", "US-ASCII", "ISO-8859-1", "windows-1252"};

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isQuote(char32_t c) { return c == '"' || c == '\''; }

bool equalCaseless(const String& name, std::string_view encoding) {
  const auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  if (name.size() != encoding.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (lower(name[i]) != lower(static_cast<unsigned char>(encoding[i]))) return false;
  }
  return true;
}

bool isEncodingRead(const String& name, bool utf16) {
  if (utf16) return equalCaseless(name, "UTF-16");
  for (const auto encoding : kEightBitEncodingsRead) {
    if (equalCaseless(name, encoding)) return true;
  }
  return false;
}

std::size_t skipBlanks(const CodeUnits& units, std::size_t at, std::size_t end) {
  while (at < end && isBlank(units[at])) ++at;
  return at;
}

// Each encoding="NAME" in the XML declaration that opens the text, if one does.
void checkDeclaredEncodings(const CodeUnits& units, const String& path) {
  if (!units.spell(0, "<?xml")) return;
  std::size_t end = 0;
  while (end < units.size() && !units.spell(end, "?>")) ++end;
  for (std::size_t at = 0; at < end; ++at) {
    if (!units.spell(at, "encoding")) continue;
    auto i = skipBlanks(units, at + 8, end);
    if (i >= end || units[i] != '=') continue;
    i = skipBlanks(units, i + 1, end);
    if (i >= end || !isQuote(units[i])) continue;
    String name;
    for (auto c = i + 1; c < end && units[c] != units[i]; ++c) name += static_cast<char16_t>(units[c]);
    if (!isEncodingRead(name, units.utf16())) {
      throw loomtreeError(kLoomtreeEncodingNotRead,
                          path + u" declares the encoding \"" + name + u"\", which Loomtree does not read");
    }
  }
}

}  // namespace

void checkXmlLimits(std::string_view bytes, const String& path) {
  if (bytes.size() > kXmlMostBytes) {
    throw loomtreeError(kLoomtreeCannotRead, path + u" is larger than the " + decimal(kXmlMostBytes >> 20) +
                                                 u" MiB that Loomtree reads");
  }
  const auto notWellFormed = [&](const String& why) {
    return loomtreeError(kLoomtreeNotWellFormed, path + u" is not well-formed XML: " + why);
  };
  const CodeUnits units(bytes);
  if (units.size() > 0 && units[0] != '<' && !isBlank(units[0])) {
    throw notWellFormed(u"it begins with neither '<' nor a blank");
  }
  checkDeclaredEncodings(units, path);

  std::size_t values = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t c = units[i];
    if (c == 0) throw notWellFormed(u"it holds the character U+0000");
    if (c == '<') {
      values = 0;
    } else if (c == '=') {
      const auto next = skipBlanks(units, i + 1, units.size());
      if (next < units.size() && isQuote(units[next]) && ++values > kXmlMostValues) {
        throw loomtreeError(kLoomtreeTooManyValues, path + u" has an element with more than " +
                                                        decimal(kXmlMostValues) +
                                                        u" values, which Loomtree does not read");
      }
    }
  }
}

}  // namespace scrivlet
