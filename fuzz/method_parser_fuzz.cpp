// CMethodParser.parseMethod on any one-line text. Besides not crashing, it must raise only
// the splitter's component failure or the 16-bit overflow, write the same lines to both
// trace sinks, trace each name it appends, and keep its results within their shapes.

#include <cstddef>
#include <cstdint>

#include "core/error.h"
#include "fuzz/fuzz_support.h"
#include "parsing/c_method_parser.h"
#include "parsing/c_string_splitter.h"

namespace scrivlet::fuzz {
namespace {

std::int32_t tracedNames(const std::vector<String>& lines) {
  std::int32_t count = 0;
  for (const auto& line : lines) {
    if (contains(line, u"Message: Current Param Extracted: ") ||
        contains(line, u"extractTemplateParams()     Message: Current Param: ")) {
      ++count;
    }
  }
  return count;
}

// What parseMethod hands to the parameter step: from the first "(" to the next ")",
// cut short by a second "(".
String parameterList(const String& text) {
  const auto open = text.find(u'(');
  const auto list = text.substr(open + 1, text.find(u'(', open + 1) - open - 1);
  return list.substr(0, list.find(u')'));
}

void parseOne(const String& text) {
  InputTrace trace;
  CMethodParser parser;
  auto method = text;
  bool parsed = false;
  bool raised = false;
  try {
    parsed = parser.parseMethod(method);
  } catch (const Error& error) {
    checkRaised(error, {componentFailureError().number(), overflowError().number()}, text);
    raised = true;
  }
  const auto& lines = trace.fileLines();
  check(!lines.empty() && lines.front() == u"Method: parseMethod()     Message: Method Start, Input Param: " + text,
        "the first trace line shows the input", text);
  check(trace.sinksAgree(), "Output window and trace file get the same lines", text);
  check(tracedNames(lines) == parser.Parameters().Count(), "every name appended is traced", text);
  if (!contains(text, u"(")) {
    check(!parsed && !raised && lines.size() == 2 && parser.Parameters().Count() == 0,
          "a text without ( is rejected after two trace lines", text);
  }
  if (parsed) {
    check(contains(method, u")"), "a parsed text holds )", text);
    check(!contains(parser.RetVal(), u" "), "the return type is one word", text);
    check(!contains(parameterList(text), u"<") || parser.Parameters().Count() <= 26,
          "the template path stops at 26 names", text);
  }
  if (!parsed) check(parser.RetVal().empty(), "no return type without a parse", text);
}

}  // namespace
}  // namespace scrivlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivlet::fuzz::parseOne(scrivlet::fuzz::inputText(data, size));
  return 0;
}
