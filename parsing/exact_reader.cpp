#include "parsing/exact_reader.h"

#include <algorithm>
#include <optional>

#include "parsing/declaration_tokens.h"
#include "parsing/declaration_words.h"
#include "parsing/token_groups.h"

namespace scrivlet {
namespace {

using Tokens = std::vector<Token>;
using Indices = std::vector<std::size_t>;

bool isWordAt(const Tokens& t, std::size_t i) { return i < t.size() && t[i].kind == TokenKind::Word; }
bool isMarkAt(const Tokens& t, std::size_t i, StringView mark) { return i < t.size() && isMark(t[i], mark); }

bool isTagKeyword(StringView word) {
  return word == u"struct" || word == u"class" || word == u"union" || word == u"enum" || word == u"typename";
}

// A word that can be a type or a name: not a keyword of the declaration's frame.
bool isNameWord(const Token& token) {
  return token.kind == TokenKind::Word && !isBuiltinType(token.text()) && !isQualifier(token.text()) &&
         !isSpecifier(token.text()) && !isTagKeyword(token.text()) && token.text() != u"operator";
}

// Tokens [first, last) named by `indices` as one text: a blank where white space stood, or
// where a token left out stood between two that are kept.
String renderIndices(const Tokens& t, const Indices& indices) {
  String out;
  for (std::size_t k = 0; k < indices.size(); ++k) {
    if (k > 0 && (t[indices[k]].spaceBefore || indices[k] != indices[k - 1] + 1)) out += u' ';
    out += t[indices[k]].text();
  }
  return out;
}

// The K&R shape: a list of bare names followed by the declarations of those names.
bool startsKAndRDeclarations(const Tokens& t, std::size_t open, std::size_t close) {
  if (close == open + 1 || (close == open + 2 && isWord(t[open + 1], u"void"))) return false;
  for (auto i = open + 1; i < close; ++i) {
    const bool expected = (i - open) % 2 == 1 ? isNameWord(t[i]) : isMark(t[i], u",");
    if (!expected) return false;
  }
  const auto next = close + 1;
  if (!isWordAt(t, next) || followsParameters(t[next].text()) || isMacroShaped(t[next].text())) return false;
  return isBuiltinType(t[next].text()) || isQualifier(t[next].text()) || isTagKeyword(t[next].text()) ||
         t[next].text() == u"register" || isWordAt(t, next + 1) || isMarkAt(t, next + 1, u"*");
}

// The token that ends the declaration (its ";" or "{"), or t.size().
std::size_t declarationEnd(const Tokens& t) {
  bool kAndR = false;
  bool firstGroup = true;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (isMark(t[i], u"{")) return i;
    if (isMark(t[i], u";") && !kAndR) return i;
    if (isMark(t[i], u"(") || isMark(t[i], u"[")) {
      const auto close = closingOf(t, i);
      if (close == kNoToken) return t.size();
      if (firstGroup && isMark(t[i], u"(") && i > 0 && isNameWord(t[i - 1]) && !takesGroup(t[i - 1].text()) &&
          !isCapitalsWord(t[i - 1].text())) {
        firstGroup = false;
        kAndR = startsKAndRDeclarations(t, i, close);
      }
      i = close;
    }
  }
  return t.size();
}

struct Failure {
  String why;
};

class Reader {
 public:
  explicit Reader(const Tokens& tokens) : t_(tokens), end_(declarationEnd(tokens)) {}

  DeclarationReading read() {
    DeclarationReading reading;
    if (auto failure = readHead()) return refused(failure->why);
    if (auto failure = readParameters(reading.parameters)) return refused(failure->why);
    if (auto failure = judgeAsMethod(reading.parameters)) return refused(failure->why);
    const auto trailing = trailingReturnType();
    if (trailingUnclosed_) return refused(u"a bracket of the return type after '->' is not closed");
    reading.returnType = trailing.value_or(returnType());
    reading.isMethod = true;
    return reading;
  }

 private:
  static DeclarationReading refused(String why) {
    DeclarationReading reading;
    reading.whyNot = std::move(why);
    return reading;
  }

  static Failure before(const Token& token) {
    return {u"no method here: '" + String(token.text()) + u"' comes before any parameter list"};
  }

  // Finds the parameter list and sorts what stands before it into the name and the
  // words that may be the return type.
  std::optional<Failure> readHead() {
    if (t_.empty()) return Failure{u"the line holds no declaration"};
    if (isWordAt(t_, 0) && beginsStatement(t_[0].text())) {
      return Failure{u"'" + String(t_[0].text()) + u"' begins a statement, not a method"};
    }
    for (std::size_t i = 0; i < end_; ++i) {
      const auto& token = t_[i];
      if (token.kind == TokenKind::Word) {
        if (token.text() == u"template" && isMarkAt(t_, i + 1, u"<")) {
          const auto close = closingAngleOf(t_, i + 1);
          if (close == kNoToken || close >= end_) return Failure{u"the template's '<' is not closed"};
          i = close;
        } else if (token.text() == u"requires" && head_.empty()) {
          const auto end = constraintEnd(t_, i + 1);
          if (end == kNoToken || end >= end_) {
            return Failure{u"the template's requires clause does not end before the method"};
          }
          i = end - 1;
        } else if (token.text() == u"extern" && i + 1 < end_ && t_[i + 1].kind == TokenKind::Literal) {
          ++i;
        } else if (takesGroup(token.text()) && isMarkAt(t_, i + 1, u"(")) {
          i = closingOf(t_, i + 1);
          if (i == kNoToken || i >= end_) return Failure{u"an attribute's '(' is not closed"};
        } else if ((token.text() == u"STDMETHOD" || token.text() == u"STDMETHOD_") && head_.empty()) {
          return readComMethod(i);
        } else if (token.text() == u"operator") {
          return readOperator(i);
        } else if (token.text() == u"decltype" || token.text() == u"typeof" || token.text() == u"__typeof__") {
          const auto close = isMarkAt(t_, i + 1, u"(") ? closingOf(t_, i + 1) : i;
          if (close == kNoToken || close >= end_) return Failure{u"a decltype's '(' is not closed"};
          for (auto k = i; k <= close; ++k) head_.push_back(k);
          i = close;
        } else if (isSpecifier(token.text())) {
          specified_ = true;
        } else {
          head_.push_back(i);
        }
        continue;
      }
      if (isMark(token, u"[") && isMarkAt(t_, i + 1, u"[")) {
        i = closingOf(t_, i);
        if (i == kNoToken || i >= end_) return Failure{u"an attribute's '[[' is not closed"};
        continue;
      }
      if (isMark(token, u"<") && !head_.empty() && (isNameWord(t_[head_.back()]) || isMark(t_[head_.back()], u">"))) {
        const auto close = closingAngleOf(t_, i);
        if (close == kNoToken || close >= end_) return Failure{u"a template argument list's '<' is not closed"};
        for (auto k = i; k <= close; ++k) head_.push_back(k);
        i = close;
        continue;
      }
      if (isMark(token, u"(")) {
        const auto close = closingOf(t_, i);
        if (close == kNoToken || close >= end_) return Failure{u"the parameter list is not closed within the lines read"};
        if (head_.empty()) return Failure{u"no method here: the line begins with '('"};
        const auto& last = t_[head_.back()];
        // int f OF((int a)), the prototypes of code older than the standard's.
        if (isNameWord(last) && isCapitalsWord(last.text()) && head_.size() >= 2 && isMarkAt(t_, i + 1, u"(") &&
            closingOf(t_, i + 1) + 1 == close && isNameWord(t_[head_[head_.size() - 2]])) {
          head_.pop_back();
          open_ = i + 1;
          close_ = close - 1;
          return takeName(head_.size());
        }
        if (isNameWord(last) && isCapitalsWord(last.text()) && head_.size() == 1 && close + 1 < end_ &&
            t_[close + 1].lineBreakBefore) {
          return Failure{u"a macro ('" + String(last.text()) + u"') on a line of its own, not a method"};
        }
        if (isNameWord(last) && isCapitalsWord(last.text()) && macroArgumentsAt(close)) {
          head_.pop_back();
          i = close;
          continue;
        }
        if (!isNameWord(last) && !isMark(last, u">")) {
          return Failure{u"a declarator in parentheses (a pointer to a function?), not a method"};
        }
        open_ = i;
        close_ = close;
        return takeName(head_.size());
      }
      if (isMark(token, u"=")) return Failure{u"an assignment or an initialisation, not a method"};
      if (isMark(token, u".") || isMark(token, u"->") || isMark(token, u"!") || token.kind != TokenKind::Mark) {
        return Failure{u"an expression, not a method"};
      }
      if (isMark(token, u";") || isMark(token, u"{") || isMark(token, u"}") || isMark(token, u":") ||
          isMark(token, u",")) {
        return before(token);
      }
      head_.push_back(i);
    }
    if (end_ < t_.size()) return before(t_[end_]);
    return Failure{u"the declaration holds no parameter list ('(')"};
  }

  // A capitals word's "(...)" is a macro's when the declaration goes on with its type.
  bool macroArgumentsAt(std::size_t close) const {
    const auto next = close + 1;
    if (next >= end_) return false;
    if (t_[next].kind == TokenKind::Word) return !followsParameters(t_[next].text()) && !isMacroShaped(t_[next].text());
    return isMark(t_[next], u"*") || isMark(t_[next], u"&") || isMark(t_[next], u"::") || isMark(t_[next], u"[");
  }

  // operator+, operator(), operator new[], operator "" _km, operator const char*.
  std::optional<Failure> readOperator(std::size_t at) {
    auto i = at + 1;
    if (isMarkAt(t_, i, u"(") && isMarkAt(t_, i + 1, u")")) {
      i += 2;
    } else if (isMarkAt(t_, i, u"[") && isMarkAt(t_, i + 1, u"]")) {
      i += 2;
    } else {
      const auto conversionStart = i;
      while (i < end_ && !isMark(t_[i], u"(")) {
        if (isMark(t_[i], u"<") && i > conversionStart && t_[i - 1].kind == TokenKind::Word) {
          const auto close = closingAngleOf(t_, i);
          if (close == kNoToken) return Failure{u"the operator's '<' is not closed"};
          i = close;
        }
        ++i;
      }
      if (i > conversionStart && isNameOrType(conversionStart)) {
        for (auto k = conversionStart; k < i; ++k) conversion_.push_back(k);
      }
    }
    if (!isMarkAt(t_, i, u"(") || i >= end_) return Failure{u"the operator has no parameter list"};
    const auto close = closingOf(t_, i);
    if (close == kNoToken || close >= end_) return Failure{u"the parameter list is not closed within the lines read"};
    open_ = i;
    close_ = close;
    operator_ = true;
    nameFirst_ = at;
    return takeQualifiers(head_.size());
  }

  // STDMETHOD(Name)(THIS_ int a) and STDMETHOD_(type, Name)(THIS): COM's own spelling of
  // a method of an interface, which returns HRESULT or the type named.
  std::optional<Failure> readComMethod(std::size_t at) {
    const auto close = isMarkAt(t_, at + 1, u"(") ? closingOf(t_, at + 1) : kNoToken;
    if (close == kNoToken || close + 1 >= end_ || !isMark(t_[close + 1], u"(") || !isWordAt(t_, close - 1)) {
      return Failure{u"a macro ('" + String(t_[at].text()) + u"'), not a method"};
    }
    for (auto k = at + 2; k + 2 < close; ++k) comType_.push_back(k);
    if (comType_.empty()) comType_.push_back(kNoToken);
    open_ = close + 1;
    close_ = closingOf(t_, open_);
    if (close_ == kNoToken || close_ >= end_) return Failure{u"the parameter list is not closed within the lines read"};
    nameFirst_ = close - 1;
    if (isWordAt(t_, open_ + 1) && (t_[open_ + 1].text() == u"THIS_" || t_[open_ + 1].text() == u"THIS")) ++open_;
    head_.clear();
    return std::nullopt;
  }

  bool isNameOrType(std::size_t i) const {
    return t_[i].kind == TokenKind::Word && t_[i].text() != u"new" && t_[i].text() != u"delete";
  }

  // The declarator's name is the last word of the head with its qualifiers (A::B::f,
  // f<int>, ~Foo); what stands before it may be the return type.
  std::optional<Failure> takeName(std::size_t count) {
    auto k = count;
    if (isMark(t_[head_[k - 1]], u">")) {
      while (k > 0 && !isMark(t_[head_[k - 1]], u"<")) --k;
      if (k > 0) --k;
    }
    if (k == 0 || !isNameWord(t_[head_[k - 1]])) return Failure{u"the name before the parameter list is missing"};
    --k;
    nameFirst_ = head_[k];
    if (k > 0 && isMark(t_[head_[k - 1]], u"~")) {
      --k;
      nameFirst_ = head_[k];
      destructor_ = true;
    }
    return takeQualifiers(k);
  }

  std::optional<Failure> takeQualifiers(std::size_t k) {
    while (k > 0 && isMark(t_[head_[k - 1]], u"::")) {
      qualified_ = true;
      --k;
      if (k > 0 && isMark(t_[head_[k - 1]], u">")) {
        while (k > 0 && !isMark(t_[head_[k - 1]], u"<")) --k;
        if (k > 0) --k;
      }
      if (k > 0 && isNameWord(t_[head_[k - 1]])) --k;
    }
    head_.resize(k);
    return std::nullopt;
  }

  std::optional<Failure> readParameters(std::vector<String>& names) {
    auto start = open_ + 1;
    int angles = 0;
    for (auto i = start; i <= close_; ++i) {
      if (i < close_ && isOpening(t_[i])) {
        const auto close = closingOf(t_, i);
        if (close == kNoToken || close >= close_) return Failure{u"a bracket in the parameter list is not closed"};
        i = close;
        continue;
      }
      if (i < close_ && isMark(t_[i], u"<") && i > start && isNameWord(t_[i - 1])) ++angles;
      if (i < close_ && isMark(t_[i], u">") && angles > 0) --angles;
      if (i == close_ || (isMark(t_[i], u",") && angles == 0)) {
        auto parameter = readParameter(start, i);
        if (!parameter) {
          if (i == close_ && names.empty() && start == i) return std::nullopt;
          return Failure{u"a parameter is empty (two commas in a row, or one at the end)"};
        }
        if (!(parameter->text == u"void" && names.empty() && i == close_ && parameter->single)) {
          names.push_back(parameter->name);
        }
        values_ = values_ || parameter->value;
        bareWords_ = bareWords_ && parameter->single && parameter->kind == TokenKind::Word;
        start = i + 1;
      }
    }
    return std::nullopt;
  }

  struct Parameter {
    String name;
    String text;
    bool single = false;  // one token
    TokenKind kind = TokenKind::Word;
    bool value = false;  // looks like an argument of a call, not a declaration
  };

  std::optional<Parameter> readParameter(std::size_t first, std::size_t last) const {
    Indices kept;
    bool value = false;
    for (auto i = first; i < last; ++i) {
      const auto& token = t_[i];
      if (isMark(token, u"=")) break;
      if (isMark(token, u"[") && isMarkAt(t_, i + 1, u"[")) {
        i = std::min(closingOf(t_, i), last);
        continue;
      }
      if (token.kind == TokenKind::Word &&
          (takesGroup(token.text()) || isParameterAnnotation(token.text()) || token.text() == u"register")) {
        if (isMarkAt(t_, i + 1, u"(")) i = std::min(closingOf(t_, i + 1), last);
        continue;
      }
      if (token.kind == TokenKind::Number || token.kind == TokenKind::Literal) value = true;
      for (StringView mark : {u"+", u"-", u"/", u"%", u"!", u".", u"->", u"?", u"|", u"^", u"\"", u"'"}) {
        if (isMark(token, mark)) value = true;
      }
      if (kept.empty() && (isMark(token, u"&") || isMark(token, u"*") || isMark(token, u"("))) value = true;
      if (kept.empty() && token.kind == TokenKind::Word && beginsStatement(token.text())) value = true;
      kept.push_back(i);
      if (isOpening(token)) {
        const auto close = std::min(closingOf(t_, i), last);
        for (auto k = i + 1; k <= close && k < last; ++k) kept.push_back(k);
        i = close;
      } else if (isMark(token, u"<") && i > first && isNameWord(t_[i - 1])) {
        const auto close = closingAngleOf(t_, i);
        if (close != kNoToken && close < last) {
          for (auto k = i + 1; k <= close; ++k) kept.push_back(k);
          i = close;
        }
      }
    }
    if (kept.empty()) return std::nullopt;
    Parameter parameter;
    parameter.text = renderIndices(t_, kept);
    parameter.single = kept.size() == 1;
    parameter.kind = t_[kept.front()].kind;
    parameter.value = value;
    parameter.name = nameOf(kept).value_or(parameter.text);
    if (kept.size() == 1 && isMark(t_[kept.front()], u"...")) parameter.name = u"...";
    return parameter;
  }

  // The declared name: inside a "(*name)" of a pointer to a function or an array, else
  // the last word when a type stands before it.
  std::optional<String> nameOf(const Indices& kept) const {
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (!isMark(t_[kept[k]], u"(") || k == 0) continue;
      const auto close = closingOf(t_, kept[k]);
      if (close == kNoToken) continue;
      bool pointer = false;
      std::optional<String> name;
      for (auto i = kept[k] + 1; i < close; ++i) {
        if (isMark(t_[i], u"*") || isMark(t_[i], u"&") || isMark(t_[i], u"&&") || isMark(t_[i], u"^")) pointer = true;
        if (isMark(t_[i], u"(") || isMark(t_[i], u"[")) break;
        if (pointer && isNameWord(t_[i]) && !isMacroShaped(t_[i].text())) name = String(t_[i].text());
      }
      if (pointer) return name;
    }
    auto last = kept.size();
    while (last > 0 && isMark(t_[kept[last - 1]], u"]")) {
      while (last > 0 && !isMark(t_[kept[last - 1]], u"[")) --last;
      if (last > 0) --last;
    }
    if (last < 2 || !isNameWord(t_[kept[last - 1]])) return std::nullopt;
    if (isMark(t_[kept[last - 2]], u"::")) return std::nullopt;
    bool typed = false;
    for (std::size_t k = 0; k + 1 < last; ++k) {
      const auto& token = t_[kept[k]];
      if (isNameWord(token) || (token.kind == TokenKind::Word && isBuiltinType(token.text())) || isMark(token, u">")) {
        typed = true;
      }
    }
    if (!typed) return std::nullopt;
    return String(t_[kept[last - 1]].text());
  }

  // A declaration, or a call, a macro or a variable that only looks like one.
  std::optional<Failure> judgeAsMethod(const std::vector<String>& parameters) const {
    if (operator_ || destructor_ || constructorOutsideItsClass() || !returnType().empty()) {
      if (values_ && !operator_) return Failure{u"a variable initialised with values, not a method"};
      return std::nullopt;
    }
    const String name(t_[nameFirst_].text());
    if (isCapitalsWord(name) && !specified_) return Failure{u"a macro ('" + name + u"'), not a method"};
    if (values_) return Failure{u"a call of '" + name + u"' (its arguments are values), not a method"};
    const auto next = close_ + 1;
    const bool defined = next < t_.size() && (isMark(t_[next], u"{") || isMark(t_[next], u":") ||
                                              isWord(t_[next], u"noexcept") || isMark(t_[next], u"="));
    if (specified_ || defined || startsKAndRDeclarations(t_, open_, close_)) return std::nullopt;
    const bool capital = name[0] >= u'A' && name[0] <= u'Z';
    if (!capital || (bareWords_ && !parameters.empty())) {
      return Failure{u"a call of '" + name + u"', not a method"};
    }
    return std::nullopt;
  }

  // A::A(...): a qualified name without a return type is a constructor only so.
  bool constructorOutsideItsClass() const {
    if (!qualified_) return false;
    const auto name = t_[nameFirst_].text();
    for (auto i = nameFirst_; i >= 2 && isMark(t_[i - 1], u"::"); i -= 2) {
      if (t_[i - 2].text() == name) return true;
      if (!isWordAt(t_, i - 2)) break;
    }
    return false;
  }

  const String& returnType() const {
    if (!returnType_) returnType_ = headReturnType();
    return *returnType_;
  }

  String headReturnType() const {
    if (operator_ && !conversion_.empty()) return renderIndices(t_, conversion_);
    if (!comType_.empty()) return comType_.front() == kNoToken ? String(u"HRESULT") : renderIndices(t_, comType_);
    return renderIndices(t_, typeOf(head_));
  }

  // Of the words before the name, the one type: macros and specifiers left out.
  Indices typeOf(const Indices& words) const {
    struct Group {
      std::size_t from, to;  // positions in `words`, [from, to)
      bool builtin, single;
    };
    std::vector<Group> groups;
    for (std::size_t k = 0; k < words.size();) {
      const auto& token = t_[words[k]];
      if (token.kind == TokenKind::Word && isBuiltinType(token.text())) {
        auto to = k + 1;
        while (to < words.size() && t_[words[to]].kind == TokenKind::Word && isBuiltinType(t_[words[to]].text())) ++to;
        groups.push_back({k, to, true, false});
        k = to;
      } else if (token.kind == TokenKind::Word && (token.text() == u"decltype" || token.text() == u"typeof" ||
                                                   token.text() == u"__typeof__")) {
        auto to = k + 1;
        while (to < words.size() && words[to] == words[to - 1] + 1 && !isMark(t_[words[to - 1]], u")")) ++to;
        groups.push_back({k, to, true, false});
        k = to;
      } else if (isNameWord(token)) {
        auto to = k + 1;
        while (to < words.size()) {
          const auto& next = t_[words[to]];
          if (isMark(next, u"::") || isMark(next, u"<") || (isMark(t_[words[to - 1]], u"::") && next.kind == TokenKind::Word)) {
            if (isMark(next, u"<")) {
              const auto close = closingAngleOf(t_, words[to]);
              while (to < words.size() && words[to] <= close) ++to;
              continue;
            }
            ++to;
            continue;
          }
          if (isMark(t_[words[to - 1]], u">") && words[to] == words[to - 1] + 1 && isMark(next, u">")) {
            ++to;
            continue;
          }
          break;
        }
        groups.push_back({k, to, false, to == k + 1});
        k = to;
      } else {
        ++k;
      }
    }
    std::vector<bool> dropped(groups.size(), false);
    const auto alive = [&](auto predicate) {
      std::size_t n = 0;
      for (std::size_t g = 0; g < groups.size(); ++g) n += !dropped[g] && predicate(groups[g]);
      return n;
    };
    const auto any = [](const Group&) { return true; };
    const auto wordOf = [&](const Group& g) { return StringView(t_[words[g.from]].text()); };
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].single && isMacroShaped(wordOf(groups[g]))) dropped[g] = true;
    }
    if (alive([](const Group& g) { return g.builtin; }) > 0) {
      for (std::size_t g = 0; g < groups.size(); ++g) dropped[g] = dropped[g] || (!groups[g].builtin && groups[g].single);
    }
    const auto nonCapitals = [&](const Group& g) { return !g.builtin && !(g.single && isCapitalsWord(wordOf(g))); };
    if (alive(any) > 1 && alive(nonCapitals) > 0) {
      for (std::size_t g = 0; g < groups.size(); ++g) {
        dropped[g] = dropped[g] || (groups[g].single && isCapitalsWord(wordOf(groups[g])));
      }
    }
    for (std::size_t g = 0; g < groups.size() && alive(any) > 1; ++g) dropped[g] = dropped[g] || !groups[g].builtin;
    Indices type;
    std::size_t g = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
      while (g < groups.size() && groups[g].to <= k) ++g;
      const bool inGroup = g < groups.size() && groups[g].from <= k && k < groups[g].to;
      if (inGroup && dropped[g]) continue;
      type.push_back(words[k]);
    }
    return type;
  }

  // The type after "->" that follows the parameter list, if any.
  std::optional<String> trailingReturnType() const {
    for (auto i = close_ + 1; i < end_; ++i) {
      if (isOpening(t_[i])) {
        i = closingOf(t_, i);
        if (i == kNoToken) return std::nullopt;
        continue;
      }
      if (!isMark(t_[i], u"->")) continue;
      Indices type;
      for (auto k = i + 1; k < end_; ++k) {
        const auto& token = t_[k];
        if (isMark(token, u"=") || isWord(token, u"override") || isWord(token, u"final") ||
            isWord(token, u"requires") || isWord(token, u"try")) {
          break;
        }
        type.push_back(k);
        if (isOpening(token)) {
          const auto close = closingOf(t_, k);
          if (close == kNoToken || close >= end_) {
            trailingUnclosed_ = true;
            break;
          }
          for (auto c = k + 1; c <= close; ++c) type.push_back(c);
          k = close;
        }
      }
      return renderIndices(t_, type);
    }
    return std::nullopt;
  }

  const Tokens& t_;
  std::size_t end_;
  Indices head_;
  Indices conversion_;
  Indices comType_;
  mutable std::optional<String> returnType_;
  mutable bool trailingUnclosed_ = false;  // STDMETHOD_'s type; kNoToken alone for STDMETHOD's HRESULT
  std::size_t open_ = 0, close_ = 0, nameFirst_ = 0;
  bool operator_ = false, destructor_ = false, qualified_ = false, specified_ = false;
  bool values_ = false, bareWords_ = true;
};

}  // namespace

DeclarationReading readDeclaration(StringView text) {
  // Only its start is looked at: a line of megabytes is not copied for it.
  const auto first = std::min(text.find_first_not_of(u' '), text.size());
  const auto trimmed = text.substr(first);
  if (startsWith(trimmed, u"//") || startsWith(trimmed, u"/*")) {
    DeclarationReading reading;
    reading.whyNot = u"the line starts with a comment";
    return reading;
  }
  if (startsWith(trimmed, u"#")) {
    DeclarationReading reading;
    reading.whyNot = u"a preprocessor line, not a method";
    return reading;
  }
  const auto tokens = tokenize(text);
  if (!tokens.complete) {
    DeclarationReading reading;
    reading.whyNot = u"a comment or a quoted text is not closed within the lines read";
    return reading;
  }
  return Reader(tokens.tokens).read();
}

bool declarationEnds(StringView text) {
  // Each line joined asks again: most lines hold neither mark.
  if (text.find_first_of(u";{") == StringView::npos) return false;
  const auto tokens = tokenize(text);
  return tokens.complete && declarationEnd(tokens.tokens) < tokens.tokens.size();
}

}  // namespace scrivlet
