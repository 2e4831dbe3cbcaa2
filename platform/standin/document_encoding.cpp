// Stand-in only: the editor's file encodings.
#include "platform/standin/document_encoding.h"

#include <algorithm>
#include <cstdio>

#include "platform/standin/windows_1252.h"

namespace scrivlet::standin {
namespace {

using Kind = DocumentEncoding::Kind;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";


String fromUtf16(std::string_view bytes, bool bigEndian) {
  String text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  return text;
}

std::string toUtf16(StringView text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    const auto high = static_cast<char>(c >> 8);
    const auto low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// The character that starts at `offset`, as the user would see it: "'\u4E2D' (U+4E2D)".
std::string described(StringView text, std::size_t offset) {
  const bool pair = isSurrogatePairAt(text, offset);
  const char32_t code = pair ? codePointOfPair(text[offset], text[offset + 1]) : text[offset];
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  if (isSurrogate(text[offset]) && !pair) return number;
  return "'" + toUtf8(text.substr(offset, pair ? 2 : 1)) + "' (" + number + ")";
}

[[noreturn]] void refuse(StringView text, std::size_t offset, const DocumentEncoding& encoding) {
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), u'\n');
  throw UnencodableText(encoding.name() + " cannot hold " + described(text, offset) +
                        ", typed at line " + std::to_string(line));
}

std::string toStrictWindows1252(StringView text, const DocumentEncoding& encoding) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = windows1252Byte(text[i]);
    if (!byte) refuse(text, i, encoding);
    bytes += *byte;
  }
  return bytes;
}

std::string toStrictUtf8(StringView text, const DocumentEncoding& encoding) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isSurrogatePairAt(text, i)) {
      ++i;
    } else if (isSurrogate(text[i])) {
      refuse(text, i, encoding);
    }
  }
  return toUtf8(text);
}

}  // namespace

std::string DocumentEncoding::name() const {
  switch (kind) {
    case Kind::Utf8:
      return "UTF-8";
    case Kind::Windows1252:
      return "Windows-1252";
    case Kind::Utf16LittleEndian:
    case Kind::Utf16BigEndian:
      break;
  }
  return "UTF-16";
}

DecodedDocument decodeDocument(std::string_view bytes) {
  const auto mark = bytes.substr(0, 2);
  if (mark == kUtf16LittleMark || mark == kUtf16BigMark) {
    const bool bigEndian = mark == kUtf16BigMark;
    const auto pairs = bytes.substr(2, (bytes.size() - 2) / 2 * 2);
    return {fromUtf16(pairs, bigEndian),
            {bigEndian ? Kind::Utf16BigEndian : Kind::Utf16LittleEndian, true,
             std::string(bytes.substr(2 + pairs.size()))}};
  }
  const bool utf8Mark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
  const auto body = utf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes;
  // Valid UTF-8, and only that, comes back from the round trip as it was.
  auto text = fromUtf8(body);
  if (toUtf8(text) == body) return {std::move(text), {Kind::Utf8, utf8Mark, {}}};
  return {fromWindows1252(bytes), {Kind::Windows1252, false, {}}};
}

std::string encodeDocument(StringView text, const DocumentEncoding& encoding) {
  switch (encoding.kind) {
    case Kind::Windows1252:
      return toStrictWindows1252(text, encoding);
    case Kind::Utf16LittleEndian:
      return std::string(kUtf16LittleMark) + toUtf16(text, false) + encoding.lastOddByte;
    case Kind::Utf16BigEndian:
      return std::string(kUtf16BigMark) + toUtf16(text, true) + encoding.lastOddByte;
    case Kind::Utf8:
      break;
  }
  return std::string(encoding.byteOrderMark ? kUtf8Mark : std::string_view()) +
         toStrictUtf8(text, encoding);
}

}  // namespace scrivlet::standin
