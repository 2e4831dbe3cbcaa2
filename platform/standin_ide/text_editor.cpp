// Stand-in only: the editor model behind the stand-in's active document.
#include "platform/standin_ide/text_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace scrivlet::standin {
namespace {

constexpr StringView kIndentation = u" \t";
// What the bytes are written in: large enough that a write costs little, small beside a
// large file.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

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

std::size_t breaksIn(CompactView text) { return text.count(u'\n'); }

// An LF put behind each CR of `text` [0, size) that has none: in place, from the end, into
// room for them behind `size`; `merged`, as long as the breaks will be, given those of
// `breaks` (one for each LF, in order) and a Cr break at each new one.
template <typename Unit, typename Break>
void endLinesAtLoneCr(Unit* text, std::size_t size, const std::vector<Break>& breaks, std::vector<Break>& merged,
                      Break cr) {
  auto out = size + merged.size() - breaks.size();
  auto nextBreak = merged.size();
  auto oldBreak = breaks.size();
  for (auto i = size; i-- > 0;) {
    const Unit c = text[i];
    // Nothing behind a lone CR has been moved over yet: `out` is past i + 1 while one is left.
    if (c == '\r' && (i + 1 == size || text[i + 1] != '\n')) {
      text[--out] = '\n';
      merged[--nextBreak] = cr;
    } else if (c == '\n') {
      merged[--nextBreak] = breaks[--oldBreak];
    }
    text[--out] = c;
  }
}

template <typename Break>
void endLinesAtLoneCr(CompactText& text, std::vector<Break>& breaks, Break cr) {
  const CompactView units = text;
  const auto size = units.size();
  std::size_t lone = 0;
  for (auto at = units.find(u'\r'); at != CompactView::npos; at = units.find(u'\r', at + 1)) {
    if (at + 1 == size || units[at + 1] != u'\n') ++lone;
  }
  if (lone == 0) return;
  // Both made larger first: memory that runs out leaves the text as it was.
  std::vector<Break> merged(breaks.size() + lone);
  text.resize(size + lone);
  if (text.wide()) {
    endLinesAtLoneCr(text.wideUnits(), size, breaks, merged, cr);
  } else {
    endLinesAtLoneCr(text.codes(), size, breaks, merged, cr);
  }
  breaks = std::move(merged);
}

}  // namespace

TextEditor::TextEditor(std::vector<Break> breaks, DocumentEncoding encoding)
    : breaks_(std::move(breaks)), encoding_(encoding) {}

std::shared_ptr<TextEditor> TextEditor::fromBytes(std::string_view bytes, LoneCr loneCr) {
  return fromDecoded(decodeDocument(bytes), loneCr);
}

std::shared_ptr<TextEditor> TextEditor::fromDecoded(DecodedDocument&& decoded, LoneCr loneCr) {
  std::vector<Break> breaks;
  breaks.reserve(decoded.crAdded.size());
  for (const bool added : decoded.crAdded) breaks.push_back(added ? Break::Lf : Break::CrLf);
  // Made before the text is taken: memory that runs out leaves `decoded` whole (the lone
  // CRs' LFs go in whole or not at all).
  auto editor = std::shared_ptr<TextEditor>(new TextEditor(std::move(breaks), decoded.encoding));
  if (loneCr == LoneCr::EndsLine) endLinesAtLoneCr(decoded.text, editor->breaks_, Break::Cr);
  editor->text_ = std::move(decoded.text);
  decoded.crAdded = {};
  return editor;
}

std::string TextEditor::toBytes() const {
  flush();
  // A unit is a byte of Windows-1252 and of ASCII, two of UTF-16: sized once for most files.
  const bool utf16 = encoding_.kind == DocumentEncoding::Kind::Utf16LittleEndian ||
                     encoding_.kind == DocumentEncoding::Kind::Utf16BigEndian;
  std::string bytes;
  bytes.reserve(markOf(encoding_).size() + text_.size() * (utf16 ? 2 : 1) + encoding_.lastOddByte.size());
  encode(bytes, nullptr);
  return bytes;
}

void TextEditor::writeBytes(const BlockWriter& write) const {
  std::string block;
  block.reserve(kBlockBytes + kBlockBytes / 2);
  encode(block, &write);
}

void TextEditor::writeOpenedBytes(const BlockWriter& write) const {
  flush();
  if (!edited_) return writeBytes(write);
  // The text around the edited lines is as it was, and so are its breaks.
  const auto tailStart = text_.size() - untouchedTail_;
  const CompactView head = text_.view().substr(0, editedFrom_);
  const CompactView tail = text_.view().substr(tailStart);
  const auto headBreaks = breaksIn(head);
  std::vector<Break> opened(breaks_.begin(), breaks_.begin() + static_cast<std::ptrdiff_t>(headBreaks));
  opened.insert(opened.end(), openedBreaks_.begin(), openedBreaks_.end());
  opened.insert(opened.end(), breaks_.end() - static_cast<std::ptrdiff_t>(breaksIn(tail)), breaks_.end());
  std::string block;
  block.reserve(kBlockBytes + kBlockBytes / 2);
  block += markOf(encoding_);
  std::size_t next = 0;
  for (const auto lines : {head, openedSpan_.view(), tail}) encodeLines(lines, opened, next, block, &write);
  block += encoding_.lastOddByte;
  if (!block.empty()) write(block);
}

std::vector<TextEditor::Break> TextEditor::writtenBreaks() const {
  auto written = breaks_;
  auto below = Break::Typed;
  for (auto it = written.rbegin(); it != written.rend(); ++it) {
    if (*it == Break::Typed) *it = below;
    else below = *it;
  }
  auto above = Break::CrLf;
  for (auto& kind : written) {
    if (kind == Break::Typed) kind = above;
    else above = kind;
  }
  return written;
}

void TextEditor::checkTypedText(const DocumentEncoding& encoding) const {
  flush();
  // Only typed text can hold what the file's encoding cannot: the lines edits touched.
  if (edited_) checkEncodable(text_, editedFrom_, text_.size() - untouchedTail_, encoding);
}

std::optional<TextEditor::EditedLines> TextEditor::editedLines() const {
  flush();
  if (!edited_) return std::nullopt;
  checkTypedText(encoding_);
  const auto written = writtenBreaks();
  const auto spanEnd = text_.size() - untouchedTail_;
  EditedLines edited;
  edited.firstLine = breaksIn(text_.view().substr(0, editedFrom_));
  edited.endLine = edited.firstLine + breaksIn(openedSpan_) + (untouchedTail_ == 0 ? 1 : 0);
  if (editedFrom_ == 0) edited.bytes += markOf(encoding_);
  auto next = edited.firstLine;
  encodeLines(text_.view().substr(editedFrom_, spanEnd - editedFrom_), written, next, edited.bytes, nullptr);
  if (untouchedTail_ == 0) edited.bytes += encoding_.lastOddByte;
  return edited;
}

void TextEditor::encode(std::string& out, const BlockWriter* write) const {
  flush();
  const auto written = writtenBreaks();
  checkTypedText(encoding_);
  out += markOf(encoding_);
  std::size_t next = 0;  // in `written`, the break of the next LF
  encodeLines(text_, written, next, out, write);
  out += encoding_.lastOddByte;
  if (write && !out.empty()) (*write)(out);
}

void TextEditor::encodeLines(CompactView text, const std::vector<Break>& written, std::size_t& next,
                             std::string& out, const BlockWriter* write) const {
  // ASCII is one byte a unit in both 8-bit encodings: a wide text's is narrowed four units
  // at a time, a narrow one's bytes are those of the file.
  const bool oneByteAscii =
      encoding_.kind == DocumentEncoding::Kind::Utf8 || encoding_.kind == DocumentEncoding::Kind::Windows1252;
  // A block at a time, each ending behind an LF (or at the end), so no break is parted.
  for (std::size_t start = 0; start < text.size();) {
    const auto lf = text.find(u'\n', std::min(start + kBlockBytes, text.size()));
    const auto end = lf == CompactView::npos ? text.size() : lf + 1;
    if (text.wide()) {
      if (!oneByteAscii || !appendAsciiLines(text.wideUnits(), start, end, written, next, out)) {
        appendLines(text, start, end, written, next, out);
      }
    } else if (oneByteAscii && asciiOnly(text.substr(start, end - start))) {
      appendBytesAsTheyAre(text.codes(), start, end, written, next, out);
    } else {
      appendLines(text, start, end, written, next, out);
    }
    start = end;
    if (write && out.size() >= kBlockBytes) {
      (*write)(out);
      out.clear();
    }
  }
}

bool TextEditor::appendAsciiLines(StringView text, std::size_t start, std::size_t end,
                                  const std::vector<Break>& written, std::size_t& next, std::string& out) {
  const auto at = out.size();
  out.resize(at + (end - start));
  char* bytes = out.data() + at;
  auto breaks = next;
  for (std::size_t i = start; i < end;) {
    // Four units at a time while they are ASCII: all four narrowed, those up to an LF kept.
    std::uint64_t four = 0;
    if (i + 4 <= end) std::memcpy(&four, text.data() + i, sizeof four);
    if (i + 4 <= end && (four & 0xFF80FF80FF80FF80u) == 0) {
      const auto narrowed = static_cast<std::uint32_t>((four & 0xFF) | (four >> 8 & 0xFF00) | (four >> 16 & 0xFF0000) |
                                                       (four >> 24 & 0xFF000000));
      std::memcpy(bytes, &narrowed, sizeof narrowed);
      const auto lineFeeds = unitsEqualTo(four, u'\n');
      const auto kept = lineFeeds == 0 ? 4 : static_cast<std::size_t>(__builtin_ctzll(lineFeeds)) / 16;
      bytes += kept;
      i += kept;
      if (kept == 4) continue;
    }
    const char16_t c = text[i++];
    if (c >= 0x80) {
      out.resize(at);
      return false;
    }
    if (c == u'\n') {
      const auto kind = written[breaks++];
      if (kind == Break::Cr) continue;  // its LF is left out
      // An LF break is written over its CR.
      if (kind == Break::Lf && bytes > out.data() + at && bytes[-1] == '\r') --bytes;
    }
    *bytes++ = static_cast<char>(c);
  }
  out.resize(static_cast<std::size_t>(bytes - out.data()));
  next = breaks;
  return true;
}

void TextEditor::appendLines(CompactView text, std::size_t start, std::size_t end, const std::vector<Break>& written,
                             std::size_t& next, std::string& out) const {
  const auto append = [&](std::size_t from, std::size_t to) { appendEncoded(text.substr(from, to - from), encoding_, out); };
  // A run of CRLF lines goes as it stands; an LF break leaves its CR out, a CR break its LF.
  for (auto lf = text.find(u'\n', start); lf != CompactView::npos && lf < end; lf = text.find(u'\n', lf + 1)) {
    const auto kind = written[next++];
    if (kind == Break::CrLf) continue;
    const auto cut = kind == Break::Lf && lf > start && text[lf - 1] == u'\r' ? lf - 1 : lf;
    append(start, cut);
    start = kind == Break::Lf ? lf : lf + 1;
  }
  append(start, end);
}

void TextEditor::appendBytesAsTheyAre(std::string_view codes, std::size_t start, std::size_t end,
                                      const std::vector<Break>& written, std::size_t& next, std::string& out) {
  // As appendLines, into room made once: a file of short lines is not appended a line at a time.
  const auto at = out.size();
  out.resize(at + (end - start));
  char* bytes = out.data() + at;
  const char* from = codes.data() + start;
  const char* const stop = codes.data() + end;
  const auto copy = [&](const char* to) {
    std::memcpy(bytes, from, static_cast<std::size_t>(to - from));
    bytes += to - from;
  };
  for (const char* lf = from; (lf = static_cast<const char*>(std::memchr(lf, '\n', static_cast<std::size_t>(stop - lf))));) {
    const auto kind = written[next++];
    if (kind != Break::CrLf) {
      copy(kind == Break::Lf && lf > from && lf[-1] == '\r' ? lf - 1 : lf);
      from = kind == Break::Lf ? lf : lf + 1;
    }
    if (++lf == stop) break;
  }
  copy(stop);
  out.resize(static_cast<std::size_t>(bytes - out.data()));
}

bool TextEditor::changed() const {
  flush();
  return edited_ && text_.view().substr(editedFrom_, text_.size() - untouchedTail_ - editedFrom_) != openedSpan_.view();
}

void TextEditor::noteEdit(std::size_t start, std::size_t end) const {
  // Whole lines, breaks included, so that the opened text is the untouched text around
  // openedSpan_ with no break parted.
  start = lineStart(start);
  if (end > 0 && text_[end - 1] != u'\n') end = nextLineStart(end);
  const CompactView text = text_;
  const auto breaksOf = [&](std::size_t from, std::size_t to) {
    const auto first = breaks_.begin() + static_cast<std::ptrdiff_t>(breaksIn(text.substr(0, from)));
    return std::vector<Break>(first, first + static_cast<std::ptrdiff_t>(breaksIn(text.substr(from, to - from))));
  };
  if (!edited_) {
    edited_ = true;
    editedFrom_ = start;
    untouchedTail_ = text_.size() - end;
    openedSpan_ = CompactText();
    openedSpan_.append(text.substr(start, end - start));
    openedBreaks_ = breaksOf(start, end);
    return;
  }
  const auto spanEnd = text_.size() - untouchedTail_;
  if (start < editedFrom_) {
    openedSpan_.insert(0, text.substr(start, editedFrom_ - start));
    const auto above = breaksOf(start, editedFrom_);
    openedBreaks_.insert(openedBreaks_.begin(), above.begin(), above.end());
    editedFrom_ = start;
  }
  if (end > spanEnd) {
    openedSpan_.append(text.substr(spanEnd, end - spanEnd));
    const auto below = breaksOf(spanEnd, end);
    openedBreaks_.insert(openedBreaks_.end(), below.begin(), below.end());
    untouchedTail_ = text_.size() - end;
  }
}

std::size_t TextEditor::lineCount() const {
  flush();
  return 1 + breaks_.size();
}

void TextEditor::moveToLine(std::size_t line) {
  flush();
  place(startOfLine(line));
}

String TextEditor::Text() {
  flush();
  return text_.copy(selectionStart(), selectionEnd() - selectionStart());
}

void TextEditor::setText(const String& text) {
  const auto typed = withCrLfBreaks(text);
  const auto start = selectionStart();
  if (caret_ != anchor_ || start != pendingAt_ + pending_.size()) {
    erase(start, selectionEnd());
    pendingAt_ = start;
  }
  pending_ += typed;
  place(start + typed.size());
}

void TextEditor::flush() const {
  if (pending_.empty()) return;
  noteEdit(pendingAt_, pendingAt_);
  const auto before = breaksIn(text_.view().substr(0, pendingAt_));
  breaks_.insert(breaks_.begin() + static_cast<std::ptrdiff_t>(before), breaksIn(pending_), Break::Typed);
  text_.insert(pendingAt_, pending_);
  pending_.clear();
}

void TextEditor::erase(std::size_t start, std::size_t end) {
  flush();
  noteEdit(start, end);
  const auto before = breaksIn(text_.view().substr(0, start));
  const auto count = breaksIn(text_.view().substr(start, end - start));
  const auto first = breaks_.begin() + static_cast<std::ptrdiff_t>(before);
  breaks_.erase(first, first + static_cast<std::ptrdiff_t>(count));
  text_.erase(start, end - start);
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
  erase(start, caret_ == anchor_ ? characterEnd(caret_) : selectionEnd());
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

  const auto lastLine = text_.copy(lineStart(last), last - lineStart(last));
  const String indentation(
      lastLine.substr(0, std::min(lastLine.find_first_not_of(kIndentation), lastLine.size())));
  String formatted;
  for (auto start = first;; start = lineEnd(start) + kCrLf.size()) {
    const auto line = text_.copy(start, lineEnd(start) - start);
    const auto content = line.find_first_not_of(kIndentation);
    if (content != StringView::npos) {
      formatted += indentation;
      formatted += line.substr(content);
    }
    if (lineEnd(start) >= last) break;
    formatted += kCrLf;
  }
  // Only indentation changes: the lines and their breaks stay as they are.
  noteEdit(first, last);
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

std::size_t TextEditor::lineOf(std::size_t offset) const { return 1 + breaksIn(text_.view().substr(0, offset)); }

std::size_t TextEditor::lineStart(std::size_t offset) const {
  if (offset == 0) return 0;
  const auto lf = text_.view().rfind(u'\n', offset - 1);
  return lf == CompactView::npos ? 0 : lf + 1;
}

std::size_t TextEditor::lineEnd(std::size_t offset) const {
  const auto lf = text_.view().find(u'\n', offset);
  return lf == CompactView::npos ? text_.size() : lf - 1;
}

std::size_t TextEditor::nextLineStart(std::size_t offset) const {
  const auto lf = text_.view().find(u'\n', offset);
  return lf == CompactView::npos ? text_.size() : lf + 1;
}

std::size_t TextEditor::startOfLine(std::size_t line) const {
  const CompactView text = text_;
  std::size_t start = 0;
  for (std::size_t n = 1; n < line; ++n) {
    const auto lf = text.find(u'\n', start);
    if (lf == CompactView::npos) break;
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

}  // namespace scrivlet::standin
