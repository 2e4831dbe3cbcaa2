// Stand-in only: the editor's file encodings.
#include "platform/standin_ide/document_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/standin_ide/huge_pages.h"
#include "platform/standin_ide/windows_1252.h"

namespace scrivlet::standin {
namespace {

using Kind = DocumentEncoding::Kind;

// Eight bytes are read as one 64-bit word: both hosts are little endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word at a time reading takes little endian");

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// Units the text has room for beyond the file's own, so that typing a header does not move
// a large text to a larger buffer (room that is never written costs no memory); a small
// text, cheap to move, has room in proportion.
constexpr std::size_t kTypingRoom = std::size_t{1} << 16;

}  // namespace

// Units at the end of a text, through a small buffer that is appended whole when full and by
// finish(), which every use ends with (and nothing else: appending may run out of memory):
// the text's own buffer is written once, never filled first. While the text is narrow the
// buffer holds its bytes, each unit beyond ASCII named as it comes; once one cannot be, the
// text widens, and so does the buffer.
class TextWriter {
 public:
  // Goes on from where `text` ends: an LF that starts the next block sees the CR before it.
  TextWriter(CompactText& text, std::vector<bool>& crAdded)
      : text_(text), crAdded_(crAdded), last_(text.empty() ? u'\0' : text.back()), narrow_(!text.wide()) {}
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  void put(char16_t c) {
    room(2);
    if (c == u'\n') {
      const bool alone = last_ != u'\r';
      if (alone) unit(u'\r');
      crAdded_.push_back(alone);
    }
    unit(c);
    last_ = c;
  }
  // ASCII bytes, eight at a time up to each LF.
  void putAscii(std::string_view ascii);
  void finish() {
    if (narrow_) {
      text_.append(CompactView(std::string_view(codes_, used_), text_.table()));
    } else {
      text_.append(StringView(units_, used_));
    }
    used_ = 0;
  }

 private:
  void room(std::size_t units) {
    if (used_ + units > kUnits) finish();
  }
  void unit(char16_t c) {
    if (narrow_ && c >= 0x80 && !text_.nameUnits(StringView(&c, 1))) {
      finish();
      text_.widen();
      narrow_ = false;
    }
    if (narrow_) {
      codes_[used_++] = static_cast<char>(c < 0x80 ? c : text_.table()->codeOf(c));
    } else {
      units_[used_++] = c;
    }
  }

  static constexpr std::size_t kUnits = 4096;
  CompactText& text_;
  std::vector<bool>& crAdded_;
  char16_t last_;
  bool narrow_;
  std::size_t used_ = 0;
  char codes_[kUnits];
  char16_t units_[kUnits];
};

namespace {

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

}  // namespace

void TextWriter::putAscii(std::string_view ascii) {
  const char* bytes = ascii.data();
  const char* const end = bytes + ascii.size();
  while (bytes < end) {
    room(10);  // eight units, and a CR and an LF
    if (end - bytes >= 8) {
      // All eight copied (widened, for a wide text); those up to the first LF kept.
      std::uint64_t eight = 0;
      std::memcpy(&eight, bytes, sizeof eight);
      const auto widen = [](std::uint64_t four) {
        const auto units = (four | four << 16) & 0x0000FFFF0000FFFFu;
        return (units | units << 8) & 0x00FF00FF00FF00FFu;
      };
      if (narrow_) {
        std::memcpy(codes_ + used_, &eight, sizeof eight);
      } else {
        const std::uint64_t units[] = {widen(eight & 0xFFFFFFFFu), widen(eight >> 32)};
        std::memcpy(units_ + used_, units, sizeof units);
      }
      const auto lineFeeds = zeroBytes(eight ^ (kOnes * '\n'));
      const auto kept = lineFeeds == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(lineFeeds)) / 8;
      if (kept > 0) {
        used_ += kept;
        bytes += kept;
        last_ = static_cast<char16_t>(bytes[-1]);
        continue;
      }
    }
    put(static_cast<char16_t>(*bytes++));
  }
}

namespace {

// Where the run of ASCII bytes that starts at `from` ends: eight bytes at a time as far as
// they go.
std::size_t asciiEnd(std::string_view bytes, std::size_t from) {
  auto i = from;
  for (std::uint64_t eight = 0; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&eight, bytes.data() + i, sizeof eight);
    if ((eight & kHighBits) != 0) break;
  }
  while (i < bytes.size() && unit(bytes, i) < 0x80) ++i;
  return i;
}

// `utf8` as UTF-16 into `text`, up to the first byte that is not valid UTF-8 (a byte that
// starts no character, a sequence cut short, a character spelled longer than it needs
// (overlong), a surrogate, or one beyond U+10FFFF), or that starts a character the end of
// `utf8` cuts short: the bytes used, and whether it stopped at what is not UTF-8.
struct Utf8Read {
  std::size_t used;
  bool invalid;
};
template <typename Text>
Utf8Read decodeUtf8(std::string_view utf8, Text& text) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto ascii = asciiEnd(utf8, i);
    text.putAscii(utf8.substr(i, ascii - i));
    i = ascii;
    if (i >= utf8.size()) break;
    const auto lead = unit(utf8, i);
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
      return {i, true};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k == utf8.size()) return {i, false};
      if (!continuation(utf8, i + k)) return {i, true};
      cp = (cp << 6) | (unit(utf8, i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {i, true};
    if (cp >= 0x10000) {
      text.put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      text.put(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return {i, false};
}

// Text that is not kept: decodeUtf8 into it only tells whether bytes are UTF-8.
struct NoText {
  void put(char16_t) {}
  void putAscii(std::string_view) {}
};

void decodeWindows1252(std::string_view bytes, TextWriter& text) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto ascii = asciiEnd(bytes, i);
    text.putAscii(bytes.substr(i, ascii - i));
    i = ascii;
    if (i < bytes.size()) text.put(windows1252Char(unit(bytes, i)));
  }
}

// The character that starts at `offset`, as the user would see it: "'\u4E2D' (U+4E2D)".
bool isSurrogatePairAt(CompactView text, std::size_t at) {
  return at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1]);
}

std::string described(CompactView text, std::size_t offset) {
  const bool pair = isSurrogatePairAt(text, offset);
  const char32_t code = pair ? codePointOfPair(text[offset], text[offset + 1]) : text[offset];
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  if (isSurrogate(text[offset]) && !pair) return number;
  return "'" + toUtf8(text.substr(offset, pair ? 2 : 1).copy()) + "' (" + number + ")";
}

[[noreturn]] void refuse(CompactView text, std::size_t offset, const DocumentEncoding& encoding) {
  const auto line = 1 + text.substr(0, offset).count(u'\n');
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
  DocumentDecoder decoder;
  decoder.expect(bytes.size(), lineFeedsIn(bytes));
  decoder.add(bytes);
  return decoder.finish();
}

void DocumentDecoder::expect(std::size_t bytes, std::size_t lineFeeds) {
  // No encoding here has more units than bytes, and each LF may gain a CR.
  decoded_.text.reserve(bytes + lineFeeds + std::min(bytes, kTypingRoom));
  preferHugePages(decoded_.text.data(), decoded_.text.capacityBytes());
  decoded_.crAdded.reserve(lineFeeds);
}

void DocumentDecoder::add(std::string_view block) {
  undoneOnFailure([&] {
    TextWriter text(decoded_.text, decoded_.crAdded);
    // A character parted between blocks: what was carried, and the block's first bytes.
    auto rest = block;
    while (!carry_.empty() && !rest.empty()) {
      const auto taken = std::min<std::size_t>(4, rest.size());
      const std::string piece = carry_ + std::string(rest.substr(0, taken));
      rest.remove_prefix(taken);
      carry_ = piece.substr(decode(piece, text, false));
    }
    if (carry_.empty()) carry_ = rest.substr(decode(rest, text, false));
    text.finish();
  });
  added_ += block.size();
}

DecodedDocument DocumentDecoder::finish() {
  undoneOnFailure([&] {
    TextWriter text(decoded_.text, decoded_.crAdded);
    decode(carry_, text, true);
    text.finish();
  });
  carry_.clear();
  return std::move(decoded_);
}

DocumentDecoder::Stopped DocumentDecoder::stop() { return {std::move(decoded_), std::move(carry_)}; }

template <class Decoding>
void DocumentDecoder::undoneOnFailure(Decoding decoding) {
  const auto units = decoded_.text.size();
  const auto lineFeeds = decoded_.crAdded.size();
  const auto consumed = added_ - carry_.size();
  const auto reading = reading_;
  const auto encoding = decoded_.encoding;
  const auto carry = carry_;
  try {
    decoding();
  } catch (...) {
    // Shrinking takes no memory. A text read again as Windows-1252 meanwhile cannot go back
    // to UTF-8; its first `consumed` bytes, the mark's aside, are as many units, and the CRs
    // put in before LFs.
    if (reading == Reading::Utf8 && reading_ == Reading::Windows1252) {
      const auto end = decoded_.crAdded.begin() + static_cast<std::ptrdiff_t>(lineFeeds);
      const auto bytes = consumed - markOf(decoded_.encoding).size();
      decoded_.text.resize(bytes + static_cast<std::size_t>(std::count(decoded_.crAdded.begin(), end, true)));
    } else {
      decoded_.text.resize(units);
      reading_ = reading;
      decoded_.encoding = encoding;
    }
    decoded_.crAdded.resize(lineFeeds);
    carry_ = carry;
    throw;
  }
}

std::size_t DocumentDecoder::decode(std::string_view bytes, TextWriter& text, bool last) {
  std::size_t used = 0;
  if (reading_ == Reading::Start) {
    if (bytes.size() < kUtf8Mark.size() && !last) return 0;
    const auto mark = bytes.substr(0, 2);
    if (mark == kUtf16LittleMark || mark == kUtf16BigMark) {
      reading_ = Reading::Utf16;
      decoded_.encoding = {mark == kUtf16BigMark ? Kind::Utf16BigEndian : Kind::Utf16LittleEndian, true, {}};
      used = mark.size();
    } else {
      reading_ = Reading::Utf8;
      decoded_.encoding.byteOrderMark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
      used = decoded_.encoding.byteOrderMark ? kUtf8Mark.size() : 0;
    }
  }
  const auto rest = bytes.substr(used);
  switch (reading_) {
    case Reading::Utf16: {
      const auto pairs = rest.size() / 2 * 2;
      decodeUtf16(rest.substr(0, pairs), decoded_.encoding.kind == Kind::Utf16BigEndian, text);
      if (!last) return used + pairs;
      decoded_.encoding.lastOddByte = std::string(rest.substr(pairs));
      return bytes.size();
    }
    case Reading::Utf8: {
      const auto read = decodeUtf8(rest, text);
      if (!read.invalid && (read.used == rest.size() || !last)) return used + read.used;
      readAgainAsWindows1252(text);
      decodeWindows1252(rest.substr(read.used), text);
      return bytes.size();
    }
    case Reading::Windows1252:
      decodeWindows1252(rest, text);
      return bytes.size();
    case Reading::Start:
      break;
  }
  return used;
}

namespace {

// The units [0, from) read as UTF-8 made into [0, to) read as Windows-1252, in place from
// the end, each unit read before its place is written.
template <typename Read, typename Write>
void rewriteAsWindows1252(std::size_t from, std::size_t to, Read read, Write write) {
  std::string utf8;
  // Once the two meet, what stands before them is ASCII already in its place.
  while (from < to) {
    const char16_t c = read(--from);
    if (c < 0x80) {
      write(--to, c);
      continue;
    }
    // A pair's low half comes first, from the end: its high half is the unit before it.
    const std::size_t size = isLowSurrogate(c) ? 2 : 1;
    from -= size - 1;
    const char16_t character[] = {read(from), c};
    utf8.clear();
    appendUtf8(StringView(character + 2 - size, size), utf8);
    for (auto byte = utf8.size(); byte > 0;) write(--to, windows1252Char(static_cast<unsigned char>(utf8[--byte])));
  }
}

}  // namespace

void DocumentDecoder::readAgainAsWindows1252(TextWriter& text) {
  text.finish();
  // Each byte read so far becomes a character of its own: those of every character beyond
  // ASCII (its UTF-8 bytes, got by encoding it again). A UTF-8 mark stays the file's mark,
  // before the text, so that nothing is typed in front of it. The text is longer then,
  // never shorter: it grows once, and is rewritten in place from its end. A narrow text
  // names the new characters first, beside the old ones still to be read, and widens when
  // it cannot. The reading changes only once the text has: memory may run out on the way,
  // and the text is then as it was.
  auto& decoded = decoded_.text;
  const CompactView before = decoded;
  std::size_t length = 0;
  String gained;  // the characters beyond ASCII that a narrow text gains, one of each
  std::vector<bool> seen(decoded.wide() ? 0 : 0x10000);
  std::string utf8;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const char16_t c = before[i];
    length += c < 0x80 ? 1 : c < 0x800 || isSurrogate(c) ? 2 : 3;
    // A pair is encoded with its low half, the unit after its high one.
    if (c < 0x80 || decoded.wide() || isHighSurrogate(c)) continue;
    const char16_t character[] = {i > 0 ? before[i - 1] : u'\0', c};
    const bool pair = isLowSurrogate(c);
    utf8.clear();
    appendUtf8(StringView(character + (pair ? 0 : 1), pair ? 2 : 1), utf8);
    for (const char byte : utf8) {
      const auto gain = windows1252Char(static_cast<unsigned char>(byte));
      if (!seen[gain]) gained += gain;
      seen[gain] = true;
    }
  }
  const auto from = decoded.size();
  if (!decoded.wide() && !decoded.nameUnits(gained)) decoded.widen();
  decoded.resize(length);
  if (char16_t* const units = decoded.wideUnits()) {
    rewriteAsWindows1252(
        from, length, [units](std::size_t at) { return units[at]; },
        [units](std::size_t at, char16_t c) { units[at] = c; });
  } else {
    char* const codes = decoded.codes();
    const CodeTable* const table = decoded.table();
    rewriteAsWindows1252(
        from, length,
        [codes, table](std::size_t at) -> char16_t {
          const auto code = static_cast<unsigned char>(codes[at]);
          return code < 0x80 ? code : table->unit(code);
        },
        [codes, table](std::size_t at, char16_t c) {
          codes[at] = static_cast<char>(c < 0x80 ? c : table->codeOf(c));
        });
  }
  reading_ = Reading::Windows1252;
  decoded_.encoding.kind = Kind::Windows1252;
}

void EncodingOfBytes::add(std::string_view block) {
  if (kind_ != Kind::Utf8 || block.empty()) return;
  if (!started_) {
    // The marks are told as the decoder tells them, from the first bytes.
    const auto taken = std::min(block.size(), kUtf8Mark.size() - carry_.size());
    carry_ += block.substr(0, taken);
    block.remove_prefix(taken);
    if (carry_.size() < kUtf8Mark.size()) return;
    start();
  }
  // A character parted between blocks: what was carried, and the block's first bytes.
  NoText none;
  while (!carry_.empty() && !block.empty() && kind_ == Kind::Utf8) {
    const auto taken = std::min<std::size_t>(4, block.size());
    const std::string piece = carry_ + std::string(block.substr(0, taken));
    block.remove_prefix(taken);
    const auto read = decodeUtf8(piece, none);
    if (read.invalid) kind_ = Kind::Windows1252;
    carry_ = piece.substr(read.used);
  }
  if (!carry_.empty() || kind_ != Kind::Utf8) return;
  const auto read = decodeUtf8(block, none);
  if (read.invalid) kind_ = Kind::Windows1252;
  carry_ = block.substr(read.used);
}

void EncodingOfBytes::start() {
  started_ = true;
  const std::string_view first = carry_;
  if (first.substr(0, 2) == kUtf16LittleMark || first.substr(0, 2) == kUtf16BigMark) {
    kind_ = first.substr(0, 2) == kUtf16BigMark ? Kind::Utf16BigEndian : Kind::Utf16LittleEndian;
    return;
  }
  const auto rest = first.substr(first.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0);
  NoText none;
  const auto read = decodeUtf8(rest, none);
  if (read.invalid) kind_ = Kind::Windows1252;
  carry_ = std::string(rest.substr(read.used));
}

DocumentEncoding::Kind EncodingOfBytes::finish() {
  if (!started_) start();
  // What is left is part of a character the end cut short.
  if (kind_ == Kind::Utf8 && !carry_.empty()) kind_ = Kind::Windows1252;
  return kind_;
}

void checkEncodable(CompactView text, std::size_t from, std::size_t to, const DocumentEncoding& encoding) {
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
    case Kind::Windows1252:
      break;
  }
  return encoding.byteOrderMark ? kUtf8Mark : std::string_view();
}

namespace {

void appendWideEncoded(StringView text, const DocumentEncoding& encoding, std::string& out) {
  // ASCII is one byte a unit in both 8-bit encodings, narrowed in a loop the compiler widens.
  if (encoding.kind == Kind::Utf8 || encoding.kind == Kind::Windows1252) {
    if (asciiOnly(text)) {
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

}  // namespace

void appendEncoded(CompactView text, const DocumentEncoding& encoding, std::string& out) {
  if (text.wide()) return appendWideEncoded(text.wideUnits(), encoding, out);
  const auto codes = text.codes();
  // ASCII is its own bytes in both 8-bit encodings.
  if ((encoding.kind == Kind::Utf8 || encoding.kind == Kind::Windows1252) && asciiOnly(text)) {
    out.append(codes);
    return;
  }
  // Anything else a piece at a time, each unit what its byte names, no pair parted.
  constexpr std::size_t kPiece = 1024;
  char16_t wide[kPiece];
  for (std::size_t at = 0; at < codes.size();) {
    auto piece = std::min(kPiece, codes.size() - at);
    for (std::size_t i = 0; i < piece; ++i) wide[i] = text[at + i];
    if (piece > 1 && at + piece < codes.size() && isHighSurrogate(wide[piece - 1])) --piece;
    appendWideEncoded(StringView(wide, piece), encoding, out);
    at += piece;
  }
}

void writeDecoded(const DecodedDocument& decoded, const std::function<void(std::string_view)>& write) {
  constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  std::string block(markOf(decoded.encoding));
  const CompactView text = decoded.text;
  std::size_t from = 0;  // the first unit not written yet
  std::size_t lineFeed = 0;
  for (auto lf = text.find(u'\n'); lf != CompactView::npos; lf = text.find(u'\n', lf + 1)) {
    // An LF whose CR was put in is written without it; the text goes a MiB or so at a time,
    // parted only behind an LF, so that no character is.
    if (decoded.crAdded[lineFeed++]) {
      appendEncoded(text.substr(from, lf - 1 - from), decoded.encoding, block);
      from = lf;
    } else if (lf + 1 - from >= kBlockBytes) {
      appendEncoded(text.substr(from, lf + 1 - from), decoded.encoding, block);
      from = lf + 1;
    }
    if (block.size() >= kBlockBytes) {
      write(block);
      block.clear();
    }
  }
  appendEncoded(text.substr(from), decoded.encoding, block);
  block += decoded.encoding.lastOddByte;
  if (!block.empty()) write(block);
}

}  // namespace scrivlet::standin
