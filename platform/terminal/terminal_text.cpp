#include "platform/terminal/terminal_text.h"

#include <algorithm>
#include <cwchar>
#include <optional>

namespace scrivlet::standin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;


ShownCharacter shown(char32_t character, std::size_t at, std::size_t length) {
  if (character < 0x20) return {kControlPictures + character, 1, at, length};
  if (character == 0x7F) return {kDeletePicture, 1, at, length};
  if (character >= 0xD800 && character <= 0xDFFF) return {kReplacement, 1, at, length};
  const int cells = ::wcwidth(static_cast<wchar_t>(character));
  if (cells < 0) return {kReplacement, 1, at, length};
  return {character, cells, at, length};
}

// The text of characters [from, to).
String slice(StringView text, const std::vector<ShownCharacter>& characters, std::size_t from,
             std::size_t to) {
  if (from >= to) return {};
  const auto begin = characters[from].at;
  return String(text.substr(begin, characters[to - 1].at + characters[to - 1].length - begin));
}

}  // namespace

std::vector<ShownCharacter> shownCharacters(StringView text) {
  std::vector<ShownCharacter> characters;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = characterAfter(text, at);
    const char32_t character =
        next - at == 2 ? codePointOfPair(text[at], text[at + 1]) : text[at];
    characters.push_back(shown(character, at, next - at));
    at = next;
  }
  return characters;
}

std::size_t characterBefore(StringView text, std::size_t at) {
  if (at == 0) return 0;
  return at >= 2 && isLowSurrogate(text[at - 1]) && isHighSurrogate(text[at - 2]) ? at - 2 : at - 1;
}

std::size_t characterAfter(StringView text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return isSurrogatePairAt(text, at) ? at + 2 : at + 1;
}

String utf16Of(char32_t character) {
  if (character < 0x10000) return String(1, static_cast<char16_t>(character));
  const char32_t above = character - 0x10000;
  return {static_cast<char16_t>(0xD800 + (above >> 10)), static_cast<char16_t>(0xDC00 + (above & 0x3FF))};
}

int cellsOf(const std::vector<ShownCharacter>& characters) {
  int cells = 0;
  for (const auto& each : characters) cells += each.cells;
  return cells;
}

std::vector<String> shownLines(StringView text) {
  std::vector<String> lines(1);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit != u'\r' && unit != u'\n') {
      lines.back() += unit;
      continue;
    }
    if (unit == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    lines.emplace_back();
  }
  return lines;
}

std::vector<String> wrapped(StringView line, int cells) {
  const auto characters = shownCharacters(line);
  const auto isBlank = [&](std::size_t at) { return line[characters[at].at] == u' '; };
  std::vector<String> lines;
  std::size_t start = 0;
  while (start < characters.size()) {
    std::size_t end = start;
    std::optional<std::size_t> lastBlank;
    for (int used = 0; end < characters.size() && used + characters[end].cells <= cells; ++end) {
      if (isBlank(end)) lastBlank = end;
      used += characters[end].cells;
    }
    if (end == characters.size() || isBlank(end)) {
      lines.push_back(slice(line, characters, start, end));
      start = end + 1;
    } else if (lastBlank && *lastBlank > start) {
      lines.push_back(slice(line, characters, start, *lastBlank));
      start = *lastBlank + 1;
    } else {
      end = std::max(end, start + 1);
      lines.push_back(slice(line, characters, start, end));
      start = end;
    }
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace scrivlet::standin
