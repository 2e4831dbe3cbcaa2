#pragma once
// Brackets over a token list, for the exact reader.
//   tokens of u"f(a, (b)) [c]": closingOf(tokens, 1) == 7 (the ")" that closes the "(")
//   tokens of u"A<B<int>, C> x": closingAngleOf(tokens, 1) == 8
// npos when the bracket is not closed.

#include <cstddef>
#include <vector>

#include "parsing/declaration_tokens.h"

namespace scrivlet {

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

bool isOpening(const Token& token);
bool isClosing(const Token& token);
// The bracket that closes the "(", "[" or "{" at `open`, nested brackets skipped.
std::size_t closingOf(const std::vector<Token>& tokens, std::size_t open);
// The ">" that closes the "<" at `open`; brackets inside are skipped, and ">>" is two.
// `openAtEnd` when the tokens end with the "<" still open (a ";" or a stray closing bracket
// before its ">" gives npos all the same).
std::size_t closingAngleOf(const std::vector<Token>& tokens, std::size_t open,
                           std::size_t openAtEnd = kNoToken);
// The end of a requires clause's constraint whose first term is at `first`: names with
// their template arguments, or groups in parentheses, joined by && or ||. The token after
// its last term; t.size() when the tokens end within it (it goes on below); npos when a
// term is none of those.
//   tokens of u"requires C<T> || (N > 0) void f()": constraintEnd(tokens, 1) == 12 ("void")
std::size_t constraintEnd(const std::vector<Token>& tokens, std::size_t first);

}  // namespace scrivlet
