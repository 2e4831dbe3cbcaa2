#pragma once
// Text as the add-in sees it: UTF-16 code units, 1-based positions, 0 for "not found".
// A blank is U+0020 alone; trimming never touches tabs or line breaks.

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivlet {

using String = std::u16string;
using StringView = std::u16string_view;

inline constexpr StringView kCrLf = u"\r\n";

// UTF-16's surrogates: a high one followed by a low one is one character beyond U+FFFF.
//   isSurrogatePairAt(u"a\U0001F600", 1) == true;  isSurrogatePairAt(u"\xD83D!", 0) == false
//   codePointOfPair(0xD83D, 0xDE00) == U'\U0001F600'
inline bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogatePairAt(StringView text, std::size_t at) {
  return at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1]);
}
inline char32_t codePointOfPair(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

// instr(u"abcb", u"b") == 2, instr(u"abcb", u"b", 3) == 4, instr(u"abc", u"x") == 0.
// An empty needle is found at `start` while start <= length + 1.
std::int32_t instr(StringView haystack, StringView needle, std::int32_t start = 1);

// As instr, comparing without regard to letter case (see foldCase).
std::int32_t instrCaseless(StringView haystack, StringView needle, std::int32_t start = 1);

bool contains(StringView haystack, StringView needle);
bool startsWith(StringView text, StringView prefix);

// trimBlanks(u" \ta \r\n ") == u"\ta \r\n"
String trimBlanks(StringView text);
String trimLeftBlanks(StringView text);
// The same in place, for a text of megabytes: no copy is made.
//   String s = u"  a b "; trimBlanksInPlace(s); s == u"a b"
void trimBlanksInPlace(String& text);

// Every occurrence, left to right, without overlap: replaceAll(u"aaa", u"aa", u"b") == u"ba".
String replaceAll(StringView text, StringView from, StringView to);
// Every occurrence at or after `from` taken out in place, as replaceAll with u"" would:
//   String s = u"a\r\nb\r\r\n\n"; eraseAll(s, u"\r\n"); s == u"ab\r\n"
void eraseAll(String& text, StringView piece, std::size_t from = 0);

// Simple case folding for key comparison: ASCII, Latin-1, Greek and Cyrillic capitals.
String foldCase(StringView text);

// Conversions at the edges. Invalid UTF-8 and lone surrogates become U+FFFD.
std::string toUtf8(StringView text);
// toUtf8(text) at the end of `out`. A buffer used again grows no more once it holds the longest text.
void appendUtf8(StringView text, std::string& out);
// The ASCII units that `text` begins with, appended to `out` as bytes; how many they are.
//   std::string out = "> ";
//   appendLeadingAscii(u"ab\u00E9c", out) == 2 and out == "> ab"
std::size_t appendLeadingAscii(StringView text, std::string& out);
String fromUtf8(std::string_view utf8);
// One code point (no surrogate) in UTF-8 at the end of `out`.
//   appendCodePoint(out, U'\u20AC') appends "\xE2\x82\xAC"
void appendCodePoint(std::string& out, char32_t cp);

// decimal(-12) == u"-12"
String decimal(std::int64_t value);

}  // namespace scrivlet
