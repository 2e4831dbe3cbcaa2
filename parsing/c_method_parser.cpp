#include "parsing/c_method_parser.h"

#include <utility>

#include "core/int16.h"
#include "diagnostics/trace_log.h"
#include "parsing/c_string_splitter.h"
#include "parsing/my_trim_left.h"

namespace scrivlet {
namespace {

// Field `index` of `text` cut at `separator`, exactly compared.
String fieldOf(String text, const String& separator, std::int16_t index) {
  CStringSplitter splitter;
  splitter.Init(std::move(text), separator, 0);
  return splitter.Fields(index);
}

// A parameter's name is its second blank-separated word.
String parameterName(const String& parameter) { return fieldOf(trimBlanks(parameter), u" ", 2); }

// 1-based position of the first comma; positions are 16-bit here.
std::int16_t firstComma(const String& text) { return toInt16(instr(text, u",")); }

String after(const String& text, std::int16_t position) {
  return text.substr(static_cast<std::size_t>(position));
}

String before(const String& text, std::int16_t position) {
  return text.substr(0, static_cast<std::size_t>(position - 1));
}

}  // namespace

String CMethodParser::RetVal() const { return m_retVal; }

Collection<String>& CMethodParser::Parameters() { return m_parameters; }

bool CMethodParser::parseMethod(String& sMethod) {
  traceLog(u"parseMethod()", u"Method Start, Input Param: ", sMethod);
  if (!contains(sMethod, u"(")) {
    traceLog(u"parseMethod()", u"String is not a method, ignore request");
    return false;
  }
  if (!contains(sMethod, u")")) {
    traceLog(u"parseMethod()", u"no ), Adding");
    sMethod += u")";
  }

  // Each text cut is moved on, not copied: beside sMethod, a signature of megabytes is held
  // once more at most.
  CStringSplitter atOpen;
  atOpen.Init(sMethod, u"(", 0);
  String beforeOpen = atOpen.Fields(1);
  CStringSplitter atClose;
  atClose.Init(atOpen.takeField(2), u")", 0);
  if (atClose.Count() < 2) return false;
  String parameters = atClose.takeField(1);

  traceLog(u"parseMethod()", u"Call extractParameters()");
  extractParameters(std::move(parameters));
  traceLog(u"parseMethod()", u"Call extractRetVal()");
  extractRetVal(std::move(beforeOpen));
  return true;
}

void CMethodParser::extractParameters(String text) {
  if (contains(text, u"<")) {
    extractTemplateParams(std::move(text));
  } else {
    extractNonTemplateParams(std::move(text));
  }
}

void CMethodParser::extractNonTemplateParams(String text) {
  CStringSplitter atComma;
  atComma.Init(std::move(text), u",", 0);
  const std::int16_t count = atComma.Count();
  for (int i = 1; i <= count; ++i) {
    const auto name = parameterName(atComma.Fields(static_cast<std::int16_t>(i)));
    traceLog(u"extractNonTemplateParams()", u"Current Param Extracted: ", name);
    m_parameters.Add(name);
  }
}

void CMethodParser::extractTemplateParams(String rest) {
  rest += u",";
  for (std::int16_t loop = 0; loop <= 25; ++loop) {
    auto pos = firstComma(rest);
    if (pos > 0) {
      const auto current = before(rest, pos);
      String name;
      if (!contains(current, u"<")) {
        name = parameterName(current);
        rest = trimBlanks(after(rest, pos));
      } else {
        const auto end = findTemplateEnd(rest);
        if (end == -1) return;
        rest = trimBlanks(after(rest, end));
        pos = firstComma(rest);
        name = before(rest, pos);
        rest = after(rest, pos);
      }
      traceLog(u"extractTemplateParams()", u"Current Param: ", name);
      m_parameters.Add(name);
    }
    if (pos <= 0) return;
  }
}

std::int16_t CMethodParser::findTemplateEnd(const String& text) {
  auto pos = toInt16(instr(text, u"<"));
  std::int16_t depth = 1;
  do {
    if (pos >= static_cast<std::int64_t>(text.size())) return -1;
    const auto next = toInt16(pos + 1);
    const auto c = text[static_cast<std::size_t>(next - 1)];
    if (c == u'<') depth = toInt16(depth + 1);
    if (c == u'>') depth = toInt16(depth - 1);
    pos = next;
  } while (depth > 0);
  return pos;
}

void CMethodParser::extractRetVal(String text) {
  traceLog(u"extractRetVal()", u"Method starting, Input param: ", text);
  text = myTrimLeft(myTrimLeft(myTrimLeft(std::move(text))));
  traceLog(u"extractRetVal()", u"Method starting, Input param after trim: ", text);
  text = trimLeftBlanks(replaceAll(text, u"virtual", u""));
  m_retVal = contains(text, u" ") ? fieldOf(std::move(text), u" ", 1) : String();
}

}  // namespace scrivlet
