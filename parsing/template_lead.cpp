#include "parsing/template_lead.h"

#include "parsing/declaration_tokens.h"
#include "parsing/declaration_words.h"
#include "parsing/token_groups.h"

namespace scrivlet {

bool leadsIntoDeclaration(StringView text) {
  const auto tokenized = tokenize(text);
  const auto& t = tokenized.tokens;
  const auto isMarkAt = [&](std::size_t i, StringView mark) { return i < t.size() && isMark(t[i], mark); };
  if (!tokenized.complete || t.empty() || !isWord(t[0], u"template")) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::size_t close = i;
    // A head, and a return type's template arguments, may go on below.
    if (isWord(t[i], u"template")) {
      if (!isMarkAt(i + 1, u"<")) return false;
      close = closingAngleOf(t, i + 1, t.size());
    } else if (isMarkAt(i, u"<") && t[i - 1].kind == TokenKind::Word) {
      close = closingAngleOf(t, i, t.size());
    } else if (isWord(t[i], u"requires")) {
      const auto end = constraintEnd(t, i + 1);
      if (end == kNoToken) return false;
      close = end - 1;
    } else if (t[i].kind == TokenKind::Word && takesGroup(t[i].text()) && isMarkAt(i + 1, u"(")) {
      close = closingOf(t, i + 1);
    } else if (isMarkAt(i, u"[") && isMarkAt(i + 1, u"[")) {
      close = closingOf(t, i);
    } else if (t[i].kind != TokenKind::Word && !isMark(t[i], u"::") && !isMark(t[i], u"*") &&
               !isMark(t[i], u"&")) {
      return false;
    }
    if (close == kNoToken) return false;
    i = close;
  }
  return true;
}

}  // namespace scrivlet
