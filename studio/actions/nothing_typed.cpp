#include "studio/actions/nothing_typed.h"

namespace scrivlet::studio {
namespace {

constexpr StringView kMessage = u"     Message: ";
constexpr StringView kError = u"Error: ";
constexpr StringView kNotAMethod = u"String is not a method, ignore request";
constexpr StringView kInitialLine = u"Initial Line: ";
constexpr StringView kFullText = u"Full Method Text: ";
constexpr StringView kParserInput = u"Method Start, Input Param: ";
constexpr StringView kParameter = u"Current Param Extracted: ";
constexpr StringView kTemplateParameter = u"Current Param: ";
constexpr StringView kNoMethod = u"No method: ";  // the exact reader's own words
constexpr StringView kEndingMethod = u"Method: documentCurrentMethod()";
constexpr StringView kMethodEnd = u"Method End";

// Whether `line`, its CR LF pairs taken out and its leading blanks, starts with a comment,
// read in place: a line of megabytes is not copied to look at its first two characters.
bool startsWithComment(StringView line) {
  String start;
  for (std::size_t i = 0; i < line.size() && start.size() < 2;) {
    if (line.substr(i, kCrLf.size()) == kCrLf) {
      i += kCrLf.size();
      continue;
    }
    if (line[i] != u' ' || !start.empty()) start += line[i];
    ++i;
  }
  return start == u"//" || start == u"/*";
}

// The parser takes at most 32767 names of a list (a splitter's count), so the one it stopped
// at ends by the 32768th comma: no more of a list of a million is kept.
constexpr std::size_t kCommasKept = 32768;

// The list between the signature's first '(' and the ')' after it, when it holds no '<', up
// to its kCommasKept-th comma.
std::optional<String> parameterListOf(StringView signature) {
  const auto open = signature.find(u'(');
  if (open == StringView::npos) return std::nullopt;
  const auto close = signature.find(u')', open);
  auto list = signature.substr(open + 1, close == StringView::npos ? StringView::npos : close - open - 1);
  if (contains(list, u"<")) return std::nullopt;
  auto end = StringView::npos;
  for (std::size_t commas = 0, from = 0; commas < kCommasKept; ++commas, from = end + 1) {
    end = list.find(u',', from);
    if (end == StringView::npos) break;
  }
  return String(list.substr(0, end));
}

// The parameter the parser stopped at: the next one after those it took.
std::optional<String> parameterAt(StringView list, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = list.find(u',', start);
    if (start == StringView::npos) return std::nullopt;
    ++start;
  }
  return trimBlanks(list.substr(start, list.find(u',', start) - start));
}

std::optional<String> causeOfError(const String& description, const std::optional<String>& list,
                                   std::size_t parameters) {
  if (description == u"CStringSplitter component failure") {
    const auto parameter = list ? parameterAt(*list, parameters) : std::nullopt;
    return parameter ? u"a parameter has no name ('" + *parameter + u"')" : String(u"a parameter has no name");
  }
  if (description == u"Overflow") {
    return String(u"a line number, count or position went beyond 32767, the most the add-in can hold");
  }
  if (description == u"Invalid procedure call or argument" ||
      description == u"Object variable or With block variable not set") {
    return String(
        u"no tag set is loaded, or it lacks a tag the header needs (is ScrivletINI.xml in the IDE's "
        u"folder?)");
  }
  return std::nullopt;
}

}  // namespace

void CommandTrace::read(const String& line) {
  const auto at = line.find(kMessage);
  if (at == String::npos) return;
  const auto message = StringView(line).substr(at + kMessage.size());
  const auto after = [&](StringView prefix) { return message.substr(prefix.size()); };
  if (startsWith(message, kError)) {
    error_ = String(after(kError));
  } else if (message == kNotAMethod) {
    notAMethod_ = true;
  } else if (startsWith(message, kInitialLine)) {
    lineIsComment_ = startsWithComment(after(kInitialLine));
  } else if (startsWith(message, kNoMethod)) {
    noMethod_ = String(after(kNoMethod));
  } else if (startsWith(message, kFullText)) {
    extracted_ = true;
  } else if (startsWith(message, kParserInput)) {
    parameterList_ = parameterListOf(after(kParserInput));
  } else if (startsWith(message, kParameter) || startsWith(message, kTemplateParameter)) {
    ++parameters_;
  } else if (message == kMethodEnd && StringView(line).substr(0, at) == kEndingMethod) {
    ended_ = true;
  }
}

String CommandTrace::whyNothingWasTyped() const {
  if (error_) {
    const auto cause = causeOfError(*error_, parameterList_, parameters_);
    return cause ? *cause + u": " + *error_ : *error_;
  }
  if (noMethod_) return *noMethod_;
  if (notAMethod_) {
    const auto why = extracted_ ? u"the signature holds no '('"
                     : lineIsComment_ ? u"the line starts with a comment"
                                      : u"no ')' within the 27 lines from here";
    return why + (u": " + String(kNotAMethod));
  }
  // The parser gives up without a word only when the text it cuts at '(' holds no ')'.
  return u"a second '(' stands before the first ')' (a call in a default value?), which the add-in cannot read";
}

}  // namespace scrivlet::studio
