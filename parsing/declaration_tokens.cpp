/*
 * Breaks C++ source text into words, numbers, literals and marks, and joins a range of them back
 * into text. Scanner makes one pass: run skips blanks, comments and preprocessor lines, and
 * scanToken reads whatever else comes. What was skipped survives only as flags on the next token,
 * from which render puts back single blanks. Tokens are built from pointers into the scanned text,
 * so that text must outlive them. An unclosed block comment or literal stops the scan, with
 * complete set to false and the tokens so far kept.
 */
#include "parsing/declaration_tokens.h"

#include <optional>
#include <utility>

namespace scrivlet {
namespace {

bool isWordStart(char16_t c) {
  // Anything beyond ASCII counts as a letter, so both halves of a surrogate pair stay in one word.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' || c >= 0x80;
}
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isWordPart(char16_t c) { return isWordStart(c) || isDigit(c); }
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

class Scanner {
 public:
  explicit Scanner(StringView text) : text_(text) {}

  TokenizedText run() {
    TokenizedText out;
    bool space = false;
    bool lineBreak = false;
    while (at_ < text_.size()) {
      const char16_t c = text_[at_];
      if (isSpace(c)) {
        // Only a line feed met here sets these flags; one inside a block comment does not.
        if (c == u'\n') lineStart_ = lineBreak = true;
        ++at_;
        space = true;
      } else if (c == u'/' && peek(1) == u'/') {
        skipToLineEnd();
        space = true;
      } else if (c == u'/' && peek(1) == u'*') {
        const auto end = text_.find(u"*/", at_ + 2);
        if (end == StringView::npos) return incomplete(out);
        at_ = end + 2;
        space = true;
      } else if (c == u'#' && lineStart_) {
        skipToLineEnd();
        space = true;
      } else {
        lineStart_ = false;
        const auto begin = at_;
        const auto kind = scanToken();
        if (!kind) return incomplete(out);
        out.tokens.push_back({text_.data() + begin, static_cast<std::uint32_t>(at_ - begin), *kind, space, lineBreak});
        space = lineBreak = false;
      }
    }
    return out;
  }

 private:
  char16_t peek(std::size_t ahead) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : u'\0';
  }

  static TokenizedText incomplete(TokenizedText& out) {
    out.complete = false;
    return std::move(out);
  }

  // A line comment or a preprocessor line, with its backslash continuations.
  void skipToLineEnd() {
    // The line feed is left unread so that run sees it and marks the new line. After a backslash
    // it is stepped over, and the skipping goes on into the next line.
    while (at_ < text_.size() && text_[at_] != u'\n') {
      if (text_[at_] == u'\\' && peek(1) == u'\n') ++at_;
      else if (text_[at_] == u'\\' && peek(1) == u'\r' && peek(2) == u'\n') at_ += 2;
      ++at_;
    }
  }

  std::optional<TokenKind> literal(char16_t quote) {
    if (!scanQuoted(quote)) return std::nullopt;
    return TokenKind::Literal;
  }

  bool scanQuoted(char16_t quote) {
    ++at_;
    while (at_ < text_.size() && text_[at_] != quote) {
      if (text_[at_] == u'\n' || text_[at_] == u'\r') return false;
      // A backslash takes the next character with it, so an escaped quote does not close the
      // literal. This can step past the end, hence the >= test below.
      at_ += text_[at_] == u'\\' ? 2 : 1;
    }
    if (at_ >= text_.size()) return false;
    ++at_;
    return true;
  }

  std::optional<TokenKind> scanToken() {
    const char16_t c = text_[at_];
    if (isWordStart(c)) {
      while (at_ < text_.size() && isWordPart(text_[at_])) ++at_;
      // An encoding prefix (L, u8, R...) glued to a literal belongs to it.
      if (at_ < text_.size() && (text_[at_] == u'"' || text_[at_] == u'\'')) {
        return literal(text_[at_]);
      }
      return TokenKind::Word;
    }
    if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) {
      // A sign belongs to the number only after an exponent letter: "1e+5" is one token, "1+2" is
      // three. The look back stays in range, as the first character is a digit or a point.
      while (at_ < text_.size() && (isWordPart(text_[at_]) || text_[at_] == u'.' || text_[at_] == u'\'' ||
                                    ((text_[at_] == u'+' || text_[at_] == u'-') &&
                                     (text_[at_ - 1] == u'e' || text_[at_ - 1] == u'E' ||
                                      text_[at_ - 1] == u'p' || text_[at_ - 1] == u'P')))) {
        ++at_;
      }
      return TokenKind::Number;
    }
    if (c == u'"' || c == u'\'') return literal(c);
    // Other marks are single characters, so the ">>" closing nested templates comes as two tokens,
    // while the ">" of "->" never stands alone.
    for (StringView mark : {StringView(u"..."), StringView(u"::"), StringView(u"->")}) {
      if (text_.substr(at_, mark.size()) == mark) {
        at_ += mark.size();
        return TokenKind::Mark;
      }
    }
    ++at_;
    return TokenKind::Mark;
  }

  StringView text_;
  std::size_t at_ = 0;
  // True until a token is read on the current line, so "#" opens a preprocessor line even after
  // blanks or a block comment.
  bool lineStart_ = true;
};

}  // namespace

TokenizedText tokenize(StringView text) { return Scanner(text).run(); }

String render(const std::vector<Token>& tokens, std::size_t first, std::size_t last) {
  String out;
  for (auto i = first; i < last && i < tokens.size(); ++i) {
    if (i > first && tokens[i].spaceBefore) out += u' ';
    out += tokens[i].text();
  }
  return out;
}

}  // namespace scrivlet
