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

}  // namespace scrivlet
