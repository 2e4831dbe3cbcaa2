#include "tests/realcode/documented_lines.h"

#include <algorithm>
#include <vector>

namespace scrivlet::testing {
namespace {

using Lines = std::vector<String>;

Lines linesOf(const String& text) {
  Lines lines;
  std::size_t start = 0;
  for (auto hit = text.find(kCrLf); hit != String::npos; hit = text.find(kCrLf, start)) {
    lines.push_back(text.substr(start, hit - start));
    start = hit + kCrLf.size();
  }
  lines.push_back(text.substr(start));
  return lines;
}

bool isIndent(char16_t c) { return c == u' ' || c == u'\t'; }

bool blank(const String& line) { return std::all_of(line.begin(), line.end(), isIndent); }

String unindented(const String& line) {
  const auto first = std::find_if_not(line.begin(), line.end(), isIndent);
  return String(first, line.end());
}

bool framed(const String& line, StringView head, StringView tail) {
  return line.size() >= head.size() + tail.size() && startsWith(line, head) &&
         StringView(line).substr(line.size() - tail.size()) == tail;
}

std::string at(std::size_t line, const char* what) {
  return "line " + std::to_string(line) + ": " + what;
}

String indentationOf(const String& line) { return line.substr(0, line.size() - unindented(line).size()); }

// The header's lines start at document line `first`, each with `indentation`.
std::string headerProblem(const Lines& header, std::size_t first, const String& indentation) {
  if (header.size() < 5) return at(first, "fewer than five header lines");
  const auto last = header.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if (indentationOf(header[i]) != indentation) return at(first + i, "a header line not lined up with the signature");
    const auto text = unindented(header[i]);
    bool fits = false;
    if (i == 0) fits = text == u"// Method Description: ";
    else if (i == 1) fits = text == u"/*";
    else if (i == last) fits = text == u"*/";
    else if (i == last - 1) fits = text == u"See also: ";
    else if (i == last - 2) fits = framed(text, u"Return Value: ", u" - N.A. ");
    else fits = framed(text, u"Parameter: ", u" - N.A. ");
    if (!fits) return at(first + i, "not the header line expected here");
  }
  return {};
}

}  // namespace

std::string documentedLinesProblem(const String& before, std::size_t caretLine,
                                   const String& after) {
  if (after == before) return {};
  const auto original = linesOf(before);
  const auto result = linesOf(after);
  if (caretLine < 1 || caretLine > original.size()) return at(caretLine, "caret outside the document");

  auto signature = caretLine - 1;  // 0-based s
  while (signature < original.size() && blank(original[signature])) ++signature;
  if (signature == original.size()) return "changed, though no line below the caret is filled";
  const auto kept = caretLine - 1 + (original.size() - signature);
  if (result.size() < kept + 5) return "fewer lines than the original lines and a header";
  const auto headerSize = result.size() - kept;

  for (std::size_t i = 0; i + 1 < caretLine; ++i) {
    if (result[i] != original[i]) return at(i + 1, "a line above the caret changed");
  }
  const Lines header(result.begin() + static_cast<std::ptrdiff_t>(caretLine - 1),
                     result.begin() + static_cast<std::ptrdiff_t>(caretLine - 1 + headerSize));
  if (auto problem = headerProblem(header, caretLine, indentationOf(original[signature])); !problem.empty()) {
    return problem;
  }

  const auto below = caretLine - 1 + headerSize;  // 0-based: the signature's line in `result`
  if (result[below] != original[signature]) return at(below + 1, "the signature's first line changed");
  for (std::size_t i = 1; signature + i < original.size(); ++i) {
    if (result[below + i] != original[signature + i]) return at(below + i + 1, "a line below the signature changed");
  }
  return {};
}

}  // namespace scrivlet::testing
