#include "documenting/c_scrivlet.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "addin/mglobal.h"
#include "core/error.h"
#include "core/int16.h"
#include "diagnostics/failure_handling.h"
#include "diagnostics/trace_log.h"
#include "addin/parser_setting.h"
#include "documenting/declaration_lead.h"
#include "parsing/c_method_parser.h"
#include "parsing/exact_reader.h"
#include "tags/c_doc_tags.h"

namespace scrivlet {
namespace {

const String kDocument = u"documentCurrentMethod()";
const String kExtract = u"extractMethodText()";
const String kExtractPass = u"extractMethodText";

// Lines joined after the caret's line before giving up.
constexpr std::int16_t kMaxPasses = 26;

std::shared_ptr<ITextSelection> selectionOf(const std::shared_ptr<IGenericDocument>& document) {
  if (!document) throw objectNotSetError();
  auto selection = document->Selection();
  if (!selection) throw objectNotSetError();
  return selection;
}

// gApp.ActiveDocument.Selection, looked up anew for each call as a late-bound caller does.
std::shared_ptr<ITextSelection> selection() {
  if (!gApp) throw objectNotSetError();
  return selectionOf(gApp->ActiveDocument());
}

String tagValue(const String& tagName) {
  if (!gDocTags) throw objectNotSetError();
  const auto& tag = gDocTags->Tags().Item(tagName);
  if (!tag) throw objectNotSetError();
  return tag->Val();
}

// The parts, then CR LF, at the end of `header`: each line is built in the header itself.
void addLine(String& header, std::initializer_list<StringView> parts) {
  for (const auto part : parts) header += part;
  header += kCrLf;
}

bool readsExactly() {
  if (gParserForThisRun) return *gParserForThisRun == ParserSetting::Exact;
  return gDocTags && gDocTags->parser() == ParserSetting::Exact;
}

// Line n (0-based) as the IDE's selection reads it; the caret is left on that line.
std::optional<String> selectedLine(std::size_t n) {
  auto at = toInt16(static_cast<std::int64_t>(n) + 1);
  selection()->GoToLine(at);
  if (selection()->CurrentLine() != at) return std::nullopt;
  selection()->SelectLine();
  String text = selection()->Text();
  selection()->Cancel();
  return text;
}

// The exact reader's reading, traced; false (with the reason traced) when it is no method.
bool readExactly(const String& methodText, String& returnType, Collection<String>& parameters) {
  const String kRead = u"readDeclaration()";
  traceLogOneLine(kRead, u"Declaration: ", methodText);
  if (methodText.empty()) {
    traceLog(kRead, u"No method: no declaration ends (';' or '{') within the 27 lines from here");
    return false;
  }
  const auto reading = readDeclaration(methodText);
  if (!reading.isMethod) {
    traceLog(kRead, u"No method: " + reading.whyNot);
    return false;
  }
  for (const auto& name : reading.parameters) {
    traceLog(kRead, u"Parameter: ", name);
    parameters.Add(name);
  }
  returnType = reading.returnType;
  traceLog(kRead, u"Return type: ", returnType);
  return true;
}

}  // namespace

void CScrivlet::documentCurrentMethod() {
  tracingFailures(kDocument, [&] {
    traceLog(kDocument, u"Method Start");
    const bool exact = readsExactly();
    String methodText = extractMethodText(exact);
    traceLogOneLine(kDocument, u"Method extracted: ", methodText);

    String returnType;
    Collection<String> exactParameters;
    CMethodParser parser;
    if (exact) {
      if (!readExactly(methodText, returnType, exactParameters)) return;
    } else {
      if (!parser.parseMethod(methodText)) return;
      returnType = parser.RetVal();
    }

    const std::int16_t startLine = toInt16(selection()->CurrentLine());
    writeDocumentation(returnType, exact ? exactParameters : parser.Parameters());
    std::int16_t linesToGoUp = toInt16(std::int64_t{selection()->CurrentLine()} - startLine);
    traceLog(kDocument, u"Lines to go up: ", decimal(linesToGoUp));

    String currentLine;
    do {
      traceLog(kDocument, u"clearing emtpy lines");
      selection()->SelectLine();
      currentLine = selection()->Text();
      traceLog(kDocument, {u"Current Line: [", currentLine, u"]"});
      currentLine = cleanString(currentLine);
      traceLog(kDocument, {u"Current Line: [", currentLine, u"]"});
      if (currentLine.empty()) selection()->Delete();
    } while (currentLine.empty());

    selection()->LineUp(true, linesToGoUp);
    selection()->SmartFormat();
    selection()->Cancel();
    selection()->EndOfLine();
    traceLog(kDocument, u"Method End");
  });
}

String CScrivlet::cleanString(String& strSource) {
  return handlingFailures(
      [&] {
        strSource = replaceAll(strSource, u"\t", u" ");
        strSource = replaceAll(strSource, kCrLf, u" ");
        while (contains(strSource, u"  ")) strSource = replaceAll(strSource, u"  ", u" ");
        return trimBlanks(strSource);
      },
      [](const Error&) { return String(); });
}

String CScrivlet::extractMethodText(bool exact) {
  return tracingFailures(kExtract, [&]() -> String {
    traceLog(kExtract, u"Method Start");
    std::int16_t startLine = toInt16(selection()->CurrentLine());
    selection()->SelectLine();
    String methodText = selection()->Text();
    selection()->Cancel();
    traceLog(kExtract, u"Initial Line: ", methodText);

    trimBlanksInPlace(methodText);
    if (methodText.empty()) return String();
    if (startsWith(methodText, u"//") || startsWith(methodText, u"/*")) return exact ? methodText : String();

    const auto complete = [&] { return exact ? declarationEnds(methodText) : contains(methodText, u")"); };
    bool found = complete();
    for (std::int16_t passes = 0; !found; ++passes) {
      if (passes >= kMaxPasses) return String();
      if (exact) {
        // Line by line: two characters to the right would step over a line of one, a "{".
        auto next = toInt16(std::int32_t{startLine} + passes + 1);
        selection()->GoToLine(next);
        if (selection()->CurrentLine() != next) return String();
      } else {
        selection()->CharRight();
        selection()->CharRight();
      }
      selection()->SelectLine();
      const String selected = selection()->Text();
      traceLog(kExtractPass, u"Current Selection= ", selected);
      methodText += u" " + trimBlanks(selected);
      found = complete();
    }

    // The exact reader keeps the breaks: a "//" comment ends at its line's end.
    if (!exact) eraseAll(methodText, kCrLf);
    traceLogOneLine(kExtract, u"Full Method Text: ", methodText);
    if (exact && startLine > 1) {
      const auto lead = declarationLeadAbove(selectedLine, static_cast<std::size_t>(startLine - 1));
      if (lead.lines > 0) {
        startLine = toInt16(std::int64_t{startLine} - static_cast<std::int64_t>(lead.lines));
        methodText = lead.text + u" " + methodText;
        traceLogOneLine(kExtract, u"Declaration from line " + decimal(startLine) + u": ", methodText);
      }
    }
    selection()->GoToLine(startLine);
    return methodText;
  });
}

void CScrivlet::writeDocumentation(const String& returnType, const Collection<String>& parameters) {
  if (!gApp) throw objectNotSetError();
  const auto document = gApp->ActiveDocument();
  // Text from the signature ("int /*count*/") must not close the header's comment early.
  const auto fromSignature = [](const String& text) { return replaceAll(text, u"*/", u"* /"); };

  // Every tag is looked up and every line built before anything is typed, and the header
  // goes in as one text: a tag that is missing types nothing, never half a comment.
  String header;
  const auto general = tagValue(u"General");
  general.empty() ? addLine(header, {u"// Method Description: "}) : addLine(header, {general, u" "});

  const auto docStart = tagValue(u"DocStart");
  docStart.empty() ? addLine(header, {u"/*"}) : addLine(header, {docStart});

  const std::int16_t count = toInt16(parameters.Count());
  for (std::int32_t position = 1; position <= count; ++position) {
    const auto param = tagValue(u"Param");
    const auto name = fromSignature(parameters.Item(position));
    param.empty() ? addLine(header, {u"Parameter: ", name, u" - N.A. "})
                  : addLine(header, {param, u" ", name, u" - N.A. "});
  }

  const auto retVal = tagValue(u"RetVal");
  const auto type = fromSignature(returnType);
  retVal.empty() ? addLine(header, {u"Return Value: ", type, u" - N.A. "})
                 : addLine(header, {retVal, u" ", type, u" - N.A."});

  const auto seeAlso = tagValue(u"SeeAlso");
  seeAlso.empty() ? addLine(header, {u"See also: "}) : addLine(header, {seeAlso, u" - N.A. "});

  const auto docEnd = tagValue(u"DocEnd");
  docEnd.empty() ? addLine(header, {u"*/"}) : addLine(header, {docEnd, u" "});

  selectionOf(document)->setText(header);
}

}  // namespace scrivlet
