// Stand-in only: the editor model behind the stand-in's active document.
#include "platform/standin/text_editor.h"

#include <algorithm>

namespace scrivlet::standin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr StringView kIndentation = u" \t";

// Every LF that has no CR in front of it gets one.
String withCrLfBreaks(StringView text) {
  String out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'\n' && (out.empty() || out.back() != u'\r')) out += u'\r';
    out += c;
  }
  return out;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::ptrdiff_t braceBalance(StringView text) {
  return std::count(text.begin(), text.end(), u'{') - std::count(text.begin(), text.end(), u'}');
}

}  // namespace

TextEditor::TextEditor(String text, bool lfBreaks, bool byteOrderMark)
    : text_(std::move(text)), lfBreaks_(lfBreaks), byteOrderMark_(byteOrderMark) {}

std::shared_ptr<TextEditor> TextEditor::fromBytes(std::string_view bytes) {
  const bool byteOrderMark = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (byteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  const String text = fromUtf8(bytes);
  const auto firstBreak = text.find(u'\n');
  const bool lfBreaks =
      firstBreak != String::npos && (firstBreak == 0 || text[firstBreak - 1] != u'\r');
  return std::shared_ptr<TextEditor>(new TextEditor(withCrLfBreaks(text), lfBreaks, byteOrderMark));
}

std::string TextEditor::toBytes() const {
  flush();
  std::string bytes(byteOrderMark_ ? kByteOrderMark : std::string_view());
  bytes += toUtf8(lfBreaks_ ? replaceAll(text_, kCrLf, u"\n") : text_);
  return bytes;
}

std::size_t TextEditor::lineCount() const {
  flush();
  return 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), u'\n'));
}

void TextEditor::moveToLine(std::size_t line) {
  flush();
  place(startOfLine(line));
}

String TextEditor::Text() {
  flush();
  return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextEditor::setText(const String& text) {
  const auto typed = withCrLfBreaks(text);
  const auto start = selectionStart();
  if (caret_ != anchor_ || start != pendingAt_ + pending_.size()) {
    flush();
    text_.erase(start, selectionEnd() - start);
    pendingAt_ = start;
  }
  pending_ += typed;
  place(start + typed.size());
}

void TextEditor::flush() const {
  if (pending_.empty()) return;
  text_.insert(pendingAt_, pending_);
  pending_.clear();
}

std::int32_t TextEditor::CurrentLine() {
  flush();
  return static_cast<std::int32_t>(lineOf(caret_));
}

void TextEditor::SelectLine() {
  flush();
  select(lineStart(caret_), nextLineStart(caret_));
}

void TextEditor::Cancel() { place(caret_); }

void TextEditor::Delete() {
  flush();
  const auto start = selectionStart();
  const auto end = caret_ == anchor_ ? characterEnd(caret_) : selectionEnd();
  text_.erase(start, end - start);
  place(start);
}

void TextEditor::CharRight() {
  flush();
  place(caret_ == anchor_ ? characterEnd(caret_) : selectionEnd());
}

void TextEditor::LineUp(bool extend, std::int16_t& count) {
  flush();
  const std::size_t lines = count < 1 ? 0 : static_cast<std::size_t>(count);
  const auto from = extend ? selectionStart() : caret_;
  const auto line = lineOf(from);
  const auto target = startOfLine(line > lines ? line - lines : 1);
  if (extend) {
    select(selectionEnd(), target);
    return;
  }
  auto offset = std::min(target + (from - lineStart(from)), lineEnd(target));
  if (offset > target && isLowSurrogate(text_[offset]) && isHighSurrogate(text_[offset - 1]))
    --offset;
  place(offset);
}

void TextEditor::GoToLine(std::int16_t& line) {
  moveToLine(line < 1 ? 1 : static_cast<std::size_t>(line));
}

void TextEditor::SmartFormat() {
  flush();
  const bool selected = caret_ != anchor_;
  const bool caretOnTop = caret_ < anchor_;
  const auto first = lineStart(selectionStart());
  const auto end = selectionEnd();
  const auto last =
      selected && end > first && lineStart(end) == end ? end - kCrLf.size() : lineEnd(end);

  const auto unit = indentUnit();
  auto depth = braceBalance(StringView(text_).substr(0, first));
  String formatted;
  for (auto start = first;; start = lineEnd(start) + kCrLf.size()) {
    const auto line = StringView(text_).substr(start, lineEnd(start) - start);
    const auto content = line.find_first_not_of(kIndentation);
    if (content != StringView::npos) {
      const auto code = line.substr(content);
      for (auto level = depth - (code.front() == u'}' ? 1 : 0); level > 0; --level)
        formatted += unit;
      formatted += code;
      depth += braceBalance(code);
    }
    if (lineEnd(start) >= last) break;
    formatted += kCrLf;
  }
  text_.replace(first, last - first, formatted);

  if (!selected) {
    place(first + std::min(formatted.find_first_not_of(kIndentation), formatted.size()));
    return;
  }
  const auto bottom = nextLineStart(first + formatted.size());
  if (caretOnTop) {
    select(bottom, first);
  } else {
    select(first, bottom);
  }
}

void TextEditor::EndOfLine() {
  flush();
  place(lineEnd(caret_));
}

void TextEditor::select(std::size_t anchor, std::size_t caret) {
  anchor_ = anchor;
  caret_ = caret;
}

std::size_t TextEditor::lineOf(std::size_t offset) const {
  return 1 + static_cast<std::size_t>(std::count(
                 text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), u'\n'));
}

std::size_t TextEditor::lineStart(std::size_t offset) const {
  if (offset == 0) return 0;
  const auto lf = text_.rfind(u'\n', offset - 1);
  return lf == String::npos ? 0 : lf + 1;
}

std::size_t TextEditor::lineEnd(std::size_t offset) const {
  const auto lf = text_.find(u'\n', offset);
  return lf == String::npos ? text_.size() : lf - 1;
}

std::size_t TextEditor::nextLineStart(std::size_t offset) const {
  const auto lf = text_.find(u'\n', offset);
  return lf == String::npos ? text_.size() : lf + 1;
}

std::size_t TextEditor::startOfLine(std::size_t line) const {
  std::size_t start = 0;
  for (std::size_t n = 1; n < line; ++n) {
    const auto lf = text_.find(u'\n', start);
    if (lf == String::npos) break;
    start = lf + 1;
  }
  return start;
}

std::size_t TextEditor::characterEnd(std::size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  const bool pair = offset + 1 < text_.size() &&
                    ((text_[offset] == u'\r' && text_[offset + 1] == u'\n') ||
                     (isHighSurrogate(text_[offset]) && isLowSurrogate(text_[offset + 1])));
  return offset + (pair ? 2 : 1);
}

String TextEditor::indentUnit() const {
  std::size_t tabbed = 0;
  std::size_t blanked = 0;
  std::size_t narrowest = text_.size();
  for (std::size_t start = 0; start < text_.size(); start = nextLineStart(start)) {
    const auto line = StringView(text_).substr(start, lineEnd(start) - start);
    const auto content = line.find_first_not_of(kIndentation);
    if (content == 0 || content == StringView::npos) continue;
    if (line.front() == u'\t') {
      ++tabbed;
    } else {
      ++blanked;
      narrowest = std::min(narrowest, line.find_first_not_of(u' '));
    }
  }
  return blanked > tabbed ? String(narrowest, u' ') : String(u"\t");
}

}  // namespace scrivlet::standin
