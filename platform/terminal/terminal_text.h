#pragma once
// Stand-in only: text as the cells of a terminal show it. Every character takes the cells
// the locale gives it (two for "中", none for a combining accent); a control character
// shows as its picture (a tab as U+2409 "␉", DEL as U+2421), so that no text can steer
// the terminal, and what it cannot show at all as U+FFFD.
//   shownCharacters(u"a\t中") == {{U'a', 1, 0, 1}, {U'␉', 1, 1, 1}, {U'中', 2, 2, 1}}
//   shownCharacters(u"\U0001F600")[0].length == 2     // one character, two code units
//   shownLines(u"/*\r\n*/\rx\ny") == {u"/*", u"*/", u"x", u"y"}
//   wrapped(u"press Esc to close", 10) == {u"press Esc", u"to close"}

#include <cstddef>
#include <vector>

#include "core/text.h"

namespace scrivlet::standin {

struct ShownCharacter {
  char32_t shown;
  int cells;
  std::size_t at;      // where it starts in the text, in UTF-16 code units
  std::size_t length;  // its code units: 2 for a surrogate pair
};

std::vector<ShownCharacter> shownCharacters(StringView text);

// Where the character before `at` begins, and where the one at `at` ends; a surrogate
// pair is one character:
//   characterBefore(u"a\U0001F600", 3) == 1; characterAfter(u"a\U0001F600", 1) == 3
std::size_t characterBefore(StringView text, std::size_t at);
std::size_t characterAfter(StringView text, std::size_t at);

// utf16Of(U'\U0001F600') == u"\U0001F600", two code units
String utf16Of(char32_t character);

// The cells they take side by side.
int cellsOf(const std::vector<ShownCharacter>& characters);

// The lines of a text broken at CR LF, at a lone CR and at a lone LF, as a rich text box
// breaks them.
std::vector<String> shownLines(StringView text);

// A line cut into lines of at most `cells` cells, at blanks where it has them (the blank
// goes), else inside a word.
std::vector<String> wrapped(StringView line, int cells);

}  // namespace scrivlet::standin
