#include "core/text.h"

#include <cstring>

namespace scrivlet {
namespace {

char16_t foldUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

template <class Equal>
std::int32_t search(StringView haystack, StringView needle, std::int32_t start, Equal equal) {
  if (start < 1) start = 1;
  const auto length = static_cast<std::int64_t>(haystack.size());
  if (start > length + 1) return 0;
  if (needle.empty()) return start;
  const auto last = length - static_cast<std::int64_t>(needle.size());
  for (std::int64_t i = start - 1; i <= last; ++i) {
    std::size_t k = 0;
    while (k < needle.size() && equal(haystack[static_cast<std::size_t>(i) + k], needle[k])) ++k;
    if (k == needle.size()) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

void appendUtf16(String& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void appendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::int32_t instr(StringView haystack, StringView needle, std::int32_t start) {
  return search(haystack, needle, start, [](char16_t a, char16_t b) { return a == b; });
}

std::int32_t instrCaseless(StringView haystack, StringView needle, std::int32_t start) {
  return search(haystack, needle, start,
                [](char16_t a, char16_t b) { return foldUnit(a) == foldUnit(b); });
}

bool contains(StringView haystack, StringView needle) {
  return haystack.find(needle) != StringView::npos;
}

bool startsWith(StringView text, StringView prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

String trimLeftBlanks(StringView text) {
  const auto first = text.find_first_not_of(u' ');
  return first == StringView::npos ? String() : String(text.substr(first));
}

String trimBlanks(StringView text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == StringView::npos) return String();
  const auto last = text.find_last_not_of(u' ');
  return String(text.substr(first, last - first + 1));
}

void trimBlanksInPlace(String& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == String::npos) return text.clear();
  text.erase(text.find_last_not_of(u' ') + 1);
  text.erase(0, first);
}

void eraseAll(String& text, StringView piece, std::size_t from) {
  if (piece.empty()) return;
  const StringView whole = text;
  auto hit = whole.find(piece, from);
  if (hit == StringView::npos) return;
  // What stays moves down over what goes; the search runs on ahead, where nothing moved yet.
  auto kept = hit;
  auto read = hit + piece.size();
  const auto keep = [&](std::size_t end) {
    String::traits_type::move(text.data() + kept, text.data() + read, end - read);
    kept += end - read;
  };
  for (hit = whole.find(piece, read); hit != StringView::npos; hit = whole.find(piece, read)) {
    keep(hit);
    read = hit + piece.size();
  }
  keep(whole.size());
  text.resize(kept);
}

String replaceAll(StringView text, StringView from, StringView to) {
  if (from.empty()) return String(text);
  String out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (auto hit = text.find(from); hit != StringView::npos; hit = text.find(from, pos)) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

String foldCase(StringView text) {
  String out(text);
  for (auto& c : out) c = foldUnit(c);
  return out;
}

std::string toUtf8(StringView text) {
  std::string out;
  out.reserve(text.size());
  appendUtf8(text, out);
  return out;
}

void appendUtf8(StringView text, std::string& out) {
  while (!text.empty()) {
    text.remove_prefix(appendLeadingAscii(text, out));
    if (text.empty()) return;
    const char16_t c = text[0];
    if (isSurrogatePairAt(text, 0)) {
      appendCodePoint(out, codePointOfPair(c, text[1]));
      text.remove_prefix(2);
    } else {
      appendCodePoint(out, isSurrogate(c) ? kReplacement : c);
      text.remove_prefix(1);
    }
  }
}

std::size_t appendLeadingAscii(StringView text, std::string& out) {
  // Eight units at a time, in loops plain enough for the compiler to widen.
  constexpr std::size_t kBlock = 8;
  const char16_t* units = text.data();
  std::size_t ascii = 0;
  for (; ascii + kBlock <= text.size(); ascii += kBlock) {
    unsigned any = 0;
    for (std::size_t k = 0; k < kBlock; ++k) any |= units[ascii + k];
    if (any >= 0x80) break;
  }
  while (ascii < text.size() && units[ascii] < 0x80) ++ascii;
  const auto at = out.size();
  out.resize(at + ascii);
  char* bytes = out.data() + at;
  std::size_t done = 0;
  for (; done + kBlock <= ascii; done += kBlock) {
    // Through buffers of its own: a char may alias the units, which would keep it one by one.
    char16_t wide[kBlock];
    char narrow[kBlock];
    std::memcpy(wide, units + done, sizeof wide);
    for (std::size_t k = 0; k < kBlock; ++k) narrow[k] = static_cast<char>(wide[k]);
    std::memcpy(bytes + done, narrow, sizeof narrow);
  }
  for (; done < ascii; ++done) bytes[done] = static_cast<char>(units[done]);
  return ascii;
}

String fromUtf8(std::string_view utf8) {
  String out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k <= extra && i + k < utf8.size(); ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += static_cast<char16_t>(kReplacement);
      i += k;  // skip the lead and the continuation bytes that belonged to it
      continue;
    }
    appendUtf16(out, cp);
    i += extra + 1;
  }
  return out;
}

String decimal(std::int64_t value) {
  const auto narrow = std::to_string(value);
  return String(narrow.begin(), narrow.end());
}

}  // namespace scrivlet
