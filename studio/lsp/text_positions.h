#pragma once
// Positions in an editor's buffer (UTF-8 text) as the protocol gives them: a 0-based line
// and a 0-based character offset counted in the negotiated encoding's code units (UTF-16
// unless the client offered another). Lines end at LF (a CR before it is part of the
// break); a lone CR is an ordinary character, as in the IDE's editor.
//   text "a\u00E9\U0001F600b\nx": line 0, character 4 in UTF-16 is before "b" (byte 7);
//   in UTF-8 that is character 7, in UTF-32 character 3.
// Out of range, as the protocol asks: a character beyond its line's end means the end of
// the line (before its break), a line beyond the last means the end of the text; a
// position inside a character that takes several units means that character's start.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scrivlet::studio::lsp {

enum class PositionEncoding { Utf8, Utf16, Utf32 };

struct Position {
  std::int64_t line = 0;
  std::int64_t character = 0;
};

// The byte offset of `position` in `text`.
std::size_t offsetOf(std::string_view text, Position position, PositionEncoding encoding);
// The position of the byte offset `offset` (at most text.size()) in `text`.
Position positionOf(std::string_view text, std::size_t offset, PositionEncoding encoding);
// How many lines the protocol sees: one more than the LF count.
std::size_t lineCountOf(std::string_view text);

}  // namespace scrivlet::studio::lsp
