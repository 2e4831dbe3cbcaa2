#include "documenting/declaration_lead.h"

#include "parsing/template_lead.h"

namespace scrivlet {
namespace {

constexpr std::size_t kMaxLinesAbove = 26;

StringView withoutWhiteSpace(StringView text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  if (first == StringView::npos) return StringView();
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

}  // namespace

DeclarationLead declarationLeadAbove(const LineSource& lineText, std::size_t line) {
  DeclarationLead lead;
  String above;
  for (std::size_t up = 1; up <= kMaxLinesAbove && up <= line; ++up) {
    const auto text = lineText(line - up);
    if (!text) break;
    const auto content = withoutWhiteSpace(*text);
    if (content.empty() || content.front() == u'#' || content.find_first_of(u";{}") != StringView::npos) break;
    above = above.empty() ? trimBlanks(*text) : trimBlanks(*text) + u" " + above;
    if (startsWith(content, u"template") && leadsIntoDeclaration(above)) {
      lead.lines = up;
      lead.text = above;
    }
  }
  return lead;
}

}  // namespace scrivlet
