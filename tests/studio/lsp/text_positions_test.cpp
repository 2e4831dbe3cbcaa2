#include "studio/lsp/text_positions.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet::studio::lsp {
namespace {

using E = PositionEncoding;

// "a", e-acute (2 bytes), a grinning face (4 bytes, a surrogate pair in UTF-16), "b".
const std::string kText =
    "a\xC3\xA9\xF0\x9F\x98\x80"
    "b\r\nx\n";

TEST(TextPositions, CountTheEncodingsUnits) {
  struct Row {
    E encoding;
    Position position;
    std::size_t offset;
  };
  const Row rows[] = {
      {E::Utf16, {0, 0}, 0},  {E::Utf16, {0, 2}, 3},  {E::Utf16, {0, 4}, 7},  {E::Utf16, {0, 5}, 8},
      {E::Utf8, {0, 3}, 3},   {E::Utf8, {0, 7}, 7},   {E::Utf32, {0, 3}, 7},  {E::Utf32, {0, 4}, 8},
      {E::Utf16, {1, 0}, 10}, {E::Utf16, {1, 1}, 11}, {E::Utf16, {2, 0}, 12},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.position.line) + ":" + std::to_string(row.position.character) +
                 " in encoding " + std::to_string(static_cast<int>(row.encoding)));
    EXPECT_EQ(offsetOf(kText, row.position, row.encoding), row.offset);
    const auto back = positionOf(kText, row.offset, row.encoding);
    EXPECT_EQ(back.line, row.position.line);
    EXPECT_EQ(back.character, row.position.character);
  }
}

TEST(TextPositions, ClampOutOfRangeAsTheProtocolAsks) {
  struct Row {
    const char* what;
    Position position;
    std::size_t offset;
  };
  const Row rows[] = {
      {"beyond the line's end: before its CR LF", {0, 99}, 8},
      {"inside the surrogate pair: before the character", {0, 3}, 3},
      {"beyond the last line: the end", {7, 0}, kText.size()},
      {"a negative line: the start", {-1, 5}, 0},
      {"a negative character: the line's start", {1, -3}, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(offsetOf(kText, row.position, E::Utf16), row.offset);
  }
  EXPECT_EQ(lineCountOf(kText), 3u);
  EXPECT_EQ(lineCountOf(""), 1u);
}

}  // namespace
}  // namespace scrivlet::studio::lsp
