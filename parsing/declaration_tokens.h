#pragma once
// The tokens of C and C++ declaration text, for the exact reader: words, numbers, string
// and character literals, and punctuation ("::", "->" and "..." as one token, every other
// mark alone, so that ">>" closes two template argument lists). Comments, line breaks and
// preprocessor lines are white space; what a token stood next to is kept, so that a type
// can be given back as it was written.
//   tokenize(u"const char* /*p*/ name") gives u"const", u"char", u"*", u"name";
//     the "*" has no space before it, "name" has.
//   render(tokens, 0, 3) == u"const char*"
// An unterminated comment or literal ends the text (`complete` false).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace scrivlet {

enum class TokenKind : std::uint8_t { Word, Number, Literal, Mark };

// 16 bytes (12 in a 32-bit build): a line of megabytes is millions of tokens.
struct Token {
  const char16_t* start;  // within the text tokenized, which must outlive the tokens
  std::uint32_t size;
  TokenKind kind;
  bool spaceBefore;  // white space or a comment stood between this token and the one before
  bool lineBreakBefore;  // and a line break among it

  StringView text() const { return {start, size}; }
};

struct TokenizedText {
  std::vector<Token> tokens;
  bool complete = true;  // false when a comment or literal is still open at the end
};

TokenizedText tokenize(StringView text);

// Tokens [first, last) as one text, one blank wherever white space stood between two of them.
String render(const std::vector<Token>& tokens, std::size_t first, std::size_t last);

inline bool isMark(const Token& token, StringView mark) {
  return token.kind == TokenKind::Mark && token.text() == mark;
}
inline bool isWord(const Token& token, StringView word) {
  return token.kind == TokenKind::Word && token.text() == word;
}

}  // namespace scrivlet
