#include "parsing/token_groups.h"

namespace scrivlet {

bool isOpening(const Token& token) { return isMark(token, u"(") || isMark(token, u"[") || isMark(token, u"{"); }
bool isClosing(const Token& token) { return isMark(token, u")") || isMark(token, u"]") || isMark(token, u"}"); }

std::size_t closingOf(const std::vector<Token>& tokens, std::size_t open) {
  int depth = 0;
  for (auto i = open; i < tokens.size(); ++i) {
    if (isOpening(tokens[i])) ++depth;
    if (isClosing(tokens[i]) && --depth == 0) return i;
  }
  return kNoToken;
}

std::size_t closingAngleOf(const std::vector<Token>& tokens, std::size_t open, std::size_t openAtEnd) {
  int depth = 0;
  for (auto i = open; i < tokens.size(); ++i) {
    if (isOpening(tokens[i])) {
      i = closingOf(tokens, i);
      if (i == kNoToken) return kNoToken;
      continue;
    }
    if (isMark(tokens[i], u";") || isClosing(tokens[i])) return kNoToken;
    if (isMark(tokens[i], u"<")) ++depth;
    if (isMark(tokens[i], u">") && --depth == 0) return i;
  }
  return openAtEnd;
}

std::size_t constraintEnd(const std::vector<Token>& t, std::size_t i) {
  const auto isMarkAt = [&](std::size_t at, StringView mark) { return at < t.size() && isMark(t[at], mark); };
  for (;;) {
    if (i >= t.size()) return t.size();
    if (isMark(t[i], u"(")) {
      const auto close = closingOf(t, i);
      if (close == kNoToken) return t.size();
      i = close + 1;
    } else if (t[i].kind == TokenKind::Word) {
      ++i;
      while (isMarkAt(i, u"::") && i + 1 < t.size() && t[i + 1].kind == TokenKind::Word) i += 2;
      if (isMarkAt(i, u"<")) {
        const auto close = closingAngleOf(t, i, t.size());
        if (close == kNoToken || close == t.size()) return close;
        i = close + 1;
      }
      while (isMarkAt(i, u"::") && i + 1 < t.size() && t[i + 1].kind == TokenKind::Word) i += 2;
    } else {
      return kNoToken;
    }
    const bool joined = (isMarkAt(i, u"&") && isMarkAt(i + 1, u"&")) || (isMarkAt(i, u"|") && isMarkAt(i + 1, u"|"));
    if (!joined) return i;
    i += 2;
  }
}

}  // namespace scrivlet
