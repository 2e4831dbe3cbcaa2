#include "studio/lsp/text_positions.h"

#include <algorithm>

namespace scrivlet::studio::lsp {
namespace {

// How many bytes the UTF-8 sequence that starts with `lead` takes (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t unitsOf(std::size_t bytes, PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::Utf8:
      return bytes;
    case PositionEncoding::Utf16:
      return bytes == 4 ? 2 : 1;
    case PositionEncoding::Utf32:
      return 1;
  }
  return 1;
}

std::size_t startOfLine(std::string_view text, std::int64_t line) {
  std::size_t at = 0;
  for (std::int64_t i = 0; i < line; ++i) {
    const auto lf = text.find('\n', at);
    if (lf == std::string_view::npos) return text.size();
    at = lf + 1;
  }
  return at;
}

// The end of the line starting at `start`, before its break.
std::size_t endOfLine(std::string_view text, std::size_t start) {
  auto end = std::min(text.find('\n', start), text.size());
  if (end > start && end < text.size() && text[end - 1] == '\r') --end;
  return end;
}

}  // namespace

std::size_t lineCountOf(std::string_view text) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t offsetOf(std::string_view text, Position position, PositionEncoding encoding) {
  if (position.line < 0) return 0;
  if (static_cast<std::size_t>(position.line) >= lineCountOf(text)) return text.size();
  auto at = startOfLine(text, position.line);
  const auto end = endOfLine(text, at);
  std::int64_t units = 0;
  while (at < end) {
    const auto bytes = std::min(sequenceLength(static_cast<unsigned char>(text[at])), end - at);
    units += static_cast<std::int64_t>(unitsOf(bytes, encoding));
    if (units > position.character) break;
    at += bytes;
  }
  return at;
}

Position positionOf(std::string_view text, std::size_t offset, PositionEncoding encoding) {
  offset = std::min(offset, text.size());
  Position position;
  std::size_t lineStart = 0;
  for (auto lf = text.find('\n'); lf != std::string_view::npos && lf < offset; lf = text.find('\n', lf + 1)) {
    ++position.line;
    lineStart = lf + 1;
  }
  for (auto at = lineStart; at < offset;) {
    const auto bytes = std::min(sequenceLength(static_cast<unsigned char>(text[at])), offset - at);
    position.character += static_cast<std::int64_t>(unitsOf(bytes, encoding));
    at += bytes;
  }
  return position;
}

}  // namespace scrivlet::studio::lsp
