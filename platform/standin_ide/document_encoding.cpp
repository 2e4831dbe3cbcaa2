// Stand-in only: the editor's file encodings.
#include "platform/standin_ide/document_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/standin_ide/windows_1252.h"

namespace scrivlet::standin {
namespace {

using Kind = DocumentEncoding::Kind;

// Eight bytes are read and four units written as one 64-bit word: both hosts are little endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word at a time reading takes little endian");

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Units at the end of a text, through a small buffer that is appended whole when full:
// the text's own buffer is written once, never filled first.
class TextWriter {
 public:
  TextWriter(String& text, std::vector<bool>& crAdded) : text_(text), crAdded_(crAdded) {}
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  void put(char16_t c) {
    room(2);
    if (c == u'\n') {
      const bool alone = last_ != u'\r';
      if (alone) *out_++ = u'\r';
      crAdded_.push_back(alone);
    }
    *out_++ = c;
    last_ = c;
  }
  // Eight ASCII bytes, none of them an LF, widened four at a time.
  void putPlain(std::uint64_t eight) {
    room(8);
    for (const std::uint64_t four : {eight & 0xFFFFFFFFu, eight >> 32}) {
      auto units = (four | four << 16) & 0x0000FFFF0000FFFFu;
      units = (units | units << 8) & 0x00FF00FF00FF00FFu;
      std::memcpy(out_, &units, sizeof units);
      out_ += 4;
    }
    last_ = static_cast<char16_t>(eight >> 56);
  }
  void finish() {
    text_.append(buffer_, static_cast<std::size_t>(out_ - buffer_));
    out_ = buffer_;
  }

 private:
  void room(std::size_t units) {
    if (out_ + units > buffer_ + kUnits) finish();
  }

  static constexpr std::size_t kUnits = 4096;
  String& text_;
  std::vector<bool>& crAdded_;
  char16_t buffer_[kUnits];
  char16_t* out_ = buffer_;
  char16_t last_ = 0;
};

void decodeUtf16(std::string_view bytes, bool bigEndian, TextWriter& text) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.put(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
}

void appendUtf16(StringView text, bool bigEndian, std::string& bytes) {
  const auto at = bytes.size();
  bytes.resize(at + text.size() * 2);
  char* out = bytes.data() + at;
  for (const char16_t c : text) {
    const auto high = static_cast<char>(c >> 8);
    const auto low = static_cast<char>(c & 0xFF);
    *out++ = bigEndian ? high : low;
    *out++ = bigEndian ? low : high;
  }
}

std::uint8_t unit(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }
bool continuation(std::string_view bytes, std::size_t at) {
  return at < bytes.size() && (unit(bytes, at) & 0xC0) == 0x80;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of `eight` that is zero, and only of those.
std::uint64_t zeroBytes(std::uint64_t eight) {
  return ~(((eight & ~kHighBits) + ~kHighBits) | eight | ~kHighBits);
}

std::size_t lineFeedsIn(std::string_view bytes) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (std::uint64_t eight = 0; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&eight, bytes.data() + i, sizeof eight);
    // Each byte of the marks is 0 or 1; the multiplication sums them in the top byte.
    count += static_cast<std::size_t>(((zeroBytes(eight ^ (kOnes * '\n')) >> 7) * kOnes) >> 56);
  }
  return count + static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(), '\n'));
}

// `utf8` as UTF-16 into `text`; false when it is not valid UTF-8: a byte that starts no
// character, a sequence cut short, a character spelled longer than it needs (overlong), a
// surrogate, or one beyond U+10FFFF.
bool decodeUtf8(std::string_view utf8, TextWriter& text) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Eight bytes at a time while they are ASCII; those with an LF one by one.
    for (std::uint64_t eight = 0; i + 8 <= utf8.size(); i += 8) {
      std::memcpy(&eight, utf8.data() + i, sizeof eight);
      if ((eight & kHighBits) != 0) break;
      if (zeroBytes(eight ^ (kOnes * '\n')) == 0) {
        text.putPlain(eight);
      } else {
        for (std::size_t k = 0; k < 8; ++k) text.put(unit(utf8, i + k));
      }
    }
    if (i >= utf8.size()) break;
    const auto lead = unit(utf8, i);
    if (lead < 0x80) {
      text.put(lead);
      ++i;
      continue;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (!continuation(utf8, i + k)) return false;
      cp = (cp << 6) | (unit(utf8, i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      text.put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      text.put(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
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
  DecodedDocument decoded;
  // No encoding here has more units than bytes, and each LF may gain a CR.
  const auto lfs = lineFeedsIn(bytes);
  decoded.text.reserve(bytes.size() + lfs);
  decoded.crAdded.reserve(lfs);
  const auto decode = [&](const auto& into) {
    decoded.text.clear();
    decoded.crAdded.clear();
    TextWriter text(decoded.text, decoded.crAdded);
    const bool whole = into(text);
    text.finish();
    return whole;
  };
  const auto mark = bytes.substr(0, 2);
  if (mark == kUtf16LittleMark || mark == kUtf16BigMark) {
    const bool bigEndian = mark == kUtf16BigMark;
    const auto pairs = bytes.substr(2, (bytes.size() - 2) / 2 * 2);
    decoded.encoding = {bigEndian ? Kind::Utf16BigEndian : Kind::Utf16LittleEndian, true,
                        std::string(bytes.substr(2 + pairs.size()))};
    decode([&](TextWriter& text) {
      decodeUtf16(pairs, bigEndian, text);
      return true;
    });
    return decoded;
  }
  const bool utf8Mark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
  if (decode([&](TextWriter& text) { return decodeUtf8(utf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes, text); })) {
    decoded.encoding = {Kind::Utf8, utf8Mark, {}};
    return decoded;
  }
  decode([&](TextWriter& text) {
    for (const char byte : bytes) text.put(windows1252Char(static_cast<unsigned char>(byte)));
    return true;
  });
  decoded.encoding = {Kind::Windows1252, false, {}};
  return decoded;
}

void checkEncodable(StringView text, std::size_t from, std::size_t to, const DocumentEncoding& encoding) {
  for (std::size_t i = from; i < to; ++i) {
    switch (encoding.kind) {
      case Kind::Windows1252:
        if (!windows1252Byte(text[i])) refuse(text, i, encoding);
        break;
      case Kind::Utf8:
        if (isSurrogatePairAt(text, i)) {
          ++i;
        } else if (isSurrogate(text[i])) {
          refuse(text, i, encoding);
        }
        break;
      case Kind::Utf16LittleEndian:
      case Kind::Utf16BigEndian:
        return;
    }
  }
}

std::string_view markOf(const DocumentEncoding& encoding) {
  switch (encoding.kind) {
    case Kind::Utf16LittleEndian:
      return kUtf16LittleMark;
    case Kind::Utf16BigEndian:
      return kUtf16BigMark;
    case Kind::Utf8:
      return encoding.byteOrderMark ? kUtf8Mark : std::string_view();
    case Kind::Windows1252:
      break;
  }
  return {};
}

void appendEncoded(StringView text, const DocumentEncoding& encoding, std::string& out) {
  // ASCII is one byte a unit in both 8-bit encodings, narrowed in a loop the compiler widens.
  if (encoding.kind == Kind::Utf8 || encoding.kind == Kind::Windows1252) {
    char16_t any = 0;
    for (const char16_t c : text) any = static_cast<char16_t>(any | c);
    if (any < 0x80) {
      const auto at = out.size();
      out.resize(at + text.size());
      char* bytes = out.data() + at;
      for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i]);
      return;
    }
  }
  switch (encoding.kind) {
    case Kind::Windows1252:
      appendWindows1252(text, out);
      return;
    case Kind::Utf16LittleEndian:
    case Kind::Utf16BigEndian:
      appendUtf16(text, encoding.kind == Kind::Utf16BigEndian, out);
      return;
    case Kind::Utf8:
      appendUtf8(text, out);
      return;
  }
}

}  // namespace scrivlet::standin
