#include "documenting/header_at_line.h"

#include "core/error.h"
#include "documenting/declaration_lead.h"
#include "diagnostics/trace_log.h"
#include "parsing/c_method_parser.h"
#include "parsing/exact_reader.h"

namespace scrivlet {
namespace {

constexpr int kMaxPasses = 26;

bool endsInBreak(const String& text) { return text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0; }

// The caret, as the IDE's selection moves it: a line and a character in it.
struct Caret {
  std::size_t line;
  std::size_t column;
};

// One character to the right; a line's CR LF is one character, the text's end stays.
Caret charRight(const LineSource& lineText, Caret caret) {
  const auto text = lineText(caret.line);
  if (!text) return caret;
  const auto length = endsInBreak(*text) ? text->size() - 2 : text->size();
  if (caret.column < length) return {caret.line, caret.column + 1};
  if (length == text->size()) return caret;  // the last line
  return {caret.line + 1, 0};
}

// The start of the line below, or the text's end where there is none.
Caret nextLineStart(const LineSource& lineText, std::size_t line) {
  const auto text = lineText(line);
  if (text && !endsInBreak(*text)) return {line, text->size()};
  return {line + 1, 0};
}

String methodTextAt(const LineSource& lineText, std::size_t line, bool exact) {
  const auto first = lineText(line);
  if (!first) return String();
  String methodText = trimBlanks(*first);
  if (methodText.empty()) return String();
  if (startsWith(methodText, u"//") || startsWith(methodText, u"/*")) return exact ? methodText : String();

  const auto complete = [&] { return exact ? declarationEnds(methodText) : contains(methodText, u")"); };
  Caret caret = nextLineStart(lineText, line);
  bool selected = false;
  for (int passes = 0; !complete(); ++passes) {
    if (passes >= kMaxPasses) return String();
    std::optional<String> next;
    if (exact) {
      next = lineText(line + static_cast<std::size_t>(passes) + 1);
      if (!next) return String();
    } else {
      // A selection's first step goes to its end, the start of the line below it.
      caret = selected ? nextLineStart(lineText, caret.line) : charRight(lineText, caret);
      caret = charRight(lineText, caret);
      selected = true;
      next = lineText(caret.line);
      if (!next) next = String();
    }
    methodText += u" " + trimBlanks(*next);
  }
  if (!exact) return replaceAll(methodText, u"\r\n", u"");
  const auto lead = declarationLeadAbove(lineText, line);
  return lead.lines > 0 ? lead.text + u" " + methodText : methodText;
}

}  // namespace

bool typesHeaderAt(const LineSource& lineText, std::size_t line, bool exact) {
  String methodText = methodTextAt(lineText, line, exact);
  if (exact) return !methodText.empty() && readDeclaration(methodText).isMethod;
  const UntracedStretch quiet;
  try {
    CMethodParser parser;
    return parser.parseMethod(methodText);
  } catch (const Error&) {
    return false;  // the command ends with the failure traced, nothing typed
  }
}

}  // namespace scrivlet
