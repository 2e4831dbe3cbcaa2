#pragma once
// Stand-in only: Developer Studio's source editor for one document. The document is its
// own Selection: one text with CRLF line breaks, a caret and an anchor (the selection is
// the text between them). Offsets count UTF-16 code units from 0; lines count from 1. The
// text is held one byte a unit while it can be (platform/standin_ide/compact_text.h).
//   auto doc = TextEditor::fromBytes("int a;\nbool f(int x);\n");   // an LF file
//   doc->text() == u"int a;\r\nbool f(int x);\r\n"; doc->moveToLine(2);
//   doc->SelectLine();  doc->Text() == u"bool f(int x);\r\n"; doc->CurrentLine() == 3
//   doc->Cancel();      doc->caret() == doc->anchor() == 24 (start of line 3)
//   doc->toBytes() == "int a;\nbool f(int x);\n"                    // written back with LF
//
// Reading and writing: the file's encoding is kept (platform/standin_ide/document_encoding.h),
// and so is each line's own break: LF, CRLF, or none on the last line. Inside, every
// break is a CRLF, and a CR without LF is an ordinary character. A break that was typed
// is written as the break of the first line below it that was not typed (the signature's
// line, when a header was typed above it), else of the nearest line above, else as CRLF:
//   doc = fromBytes("a\r\nb\nc");  doc->moveToLine(2); doc->setText(u"x\r\n");
//   doc->toBytes() == "a\r\nx\nb\nc"
// Typed text is read the same way: "a\nb" types two lines. toBytes throws UnencodableText
// when the file's encoding cannot hold a typed character.
// An editor that ends a line at a lone CR as well (LoneCr::EndsLine, as the language
// server's clients do) holds that CR as a CRLF break written back as the CR alone:
//   doc = fromBytes("a\rb\n", LoneCr::EndsLine);  doc->lineCount() == 3;  doc->toBytes() == "a\rb\n"
//
// Characters: a CRLF and a surrogate pair each count as one (CharRight, Delete).
// Out of range, as an editor clamps: GoToLine and moveToLine below 1 go to line 1, beyond
// the last line to the start of the last line; LineUp stops at line 1, a count below 1
// moves nothing.
//
// SmartFormat re-indents the selected lines (the caret's line when nothing is selected; a
// selection that ends at the start of a line leaves that line out): each takes the
// indentation, blanks and tabs as they are, that the last of them had, so that the lines
// above line up with it and it stays where it was. A line of blanks and tabs only becomes
// empty. Afterwards the re-indented lines are selected whole, the break of the last one
// included, with the caret on the edge it was on; with nothing selected the caret stands
// at the line's first character after the indentation.
//   "x;\r\n\t  f();\r\n" all selected: "\t  x;\r\n\t  f();\r\n"
//   "    x;\r\n  y;\r\nf();" all selected: "x;\r\ny;\r\nf();"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/ide.h"
#include "platform/files/file_replacement.h"
#include "platform/standin_ide/compact_text.h"
#include "platform/standin_ide/document_encoding.h"

namespace scrivlet::standin {

// What a CR with no LF behind it is to the editor.
enum class LoneCr { Character, EndsLine };

class TextEditor final : public IGenericDocument,
                         public ITextSelection,
                         public std::enable_shared_from_this<TextEditor> {
 public:
  using BlockWriter = files::BlockWriter;

  // The document of a file's bytes, caret at the start, nothing selected.
  static std::shared_ptr<TextEditor> fromBytes(std::string_view bytes, LoneCr loneCr = LoneCr::Character);
  // The same, of what a decoder made of them (the bytes need not be kept meanwhile); taken
  // from `decoded` only once nothing more can fail.
  static std::shared_ptr<TextEditor> fromDecoded(DecodedDocument&& decoded, LoneCr loneCr = LoneCr::Character);
  // The file's bytes: its encoding, each line's break as the file had it.
  std::string toBytes() const;
  // The same bytes handed to `write` in order, a block of about a MiB at a time, for a
  // writer that need not hold them all; UnencodableText before the first block.
  void writeBytes(const BlockWriter& write) const;
  // The bytes the document was opened from, whatever has been typed since, the same way.
  void writeOpenedBytes(const BlockWriter& write) const;
  // Whether the text differs from the one the document was opened with.
  bool changed() const;
  // Throws UnencodableText when `encoding` cannot hold a character typed into the text, as
  // writeBytes does for the file's own encoding.
  void checkTypedText(const DocumentEncoding& encoding) const;

  // The lines edits touched, as writeBytes writes them now: in the bytes the document was
  // opened from they are those from the start of line `firstLine` (0-based) to the start
  // of line `endLine` (a line past the last for the end). Nothing was edited: nullopt.
  //   doc = fromBytes("a\nf();\n");  doc->moveToLine(2);  doc->setText(u"// x\n");
  //   doc->editedLines() == {1, 1, "// x\n"}
  struct EditedLines {
    std::size_t firstLine = 0;
    std::size_t endLine = 0;
    std::string bytes;
  };
  std::optional<EditedLines> editedLines() const;

  // A copy of the whole text.
  String text() const {
    flush();
    return text_.copy(0, text_.size());
  }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t lineCount() const;
  // Caret at the start of line `line` (any size, unlike GoToLine), nothing selected.
  void moveToLine(std::size_t line);

  // IGenericDocument: the selection is this editor.
  std::shared_ptr<ITextSelection> Selection() override { return shared_from_this(); }

  // ITextSelection
  String Text() override;
  void setText(const String& text) override;
  std::int32_t CurrentLine() override;
  void SelectLine() override;
  void Cancel() override;
  void Delete() override;
  void CharRight() override;
  void LineUp(bool extend, std::int16_t& count) override;
  void GoToLine(std::int16_t& line) override;
  void SmartFormat() override;
  void EndOfLine() override;

 private:
  // How a break of the text is written; Cr: as the CR alone.
  enum class Break : char { Lf, CrLf, Cr, Typed };

  TextEditor(std::vector<Break> breaks, DocumentEncoding encoding);

  std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  void select(std::size_t anchor, std::size_t caret);
  void place(std::size_t caret) { select(caret, caret); }

  std::size_t lineOf(std::size_t offset) const;         // 1-based
  std::size_t lineStart(std::size_t offset) const;      // start of offset's line
  std::size_t lineEnd(std::size_t offset) const;        // before its break
  std::size_t nextLineStart(std::size_t offset) const;  // after its break, or the end
  std::size_t startOfLine(std::size_t line) const;      // clamped to 1..lineCount
  std::size_t characterEnd(std::size_t offset) const;   // behind the character at offset
  // Removes [start, end) and the breaks in it; the pending text is joined first.
  void erase(std::size_t start, std::size_t end);
  // Before text_[start, end) is replaced: widens the span that edits have touched.
  void noteEdit(std::size_t start, std::size_t end) const;
  // How each break is written: a typed one as the break of the first line below it that
  // was not typed, else of the nearest above, else as CRLF.
  std::vector<Break> writtenBreaks() const;
  // The bytes into `out`; with `write`, each block is handed over once it is full.
  void encode(std::string& out, const BlockWriter* write) const;
  // The bytes of `text` (whole lines, or up to the end) into `out` the same way, `next`
  // the index in `written` (no break Typed) of its first LF's break, moved on past its LFs.
  void encodeLines(CompactView text, const std::vector<Break>& written, std::size_t& next, std::string& out,
                   const BlockWriter* write) const;
  // The bytes of text[start, end) into `out`, `next` as above. The ASCII one, of a wide
  // text, writes one byte a unit, for UTF-8 and Windows-1252, and gives up (false, nothing
  // written) at the first unit beyond ASCII.
  static bool appendAsciiLines(StringView text, std::size_t start, std::size_t end, const std::vector<Break>& written,
                               std::size_t& next, std::string& out);
  // The same of a narrow text's bytes as they stand, for UTF-8 and Windows-1252 when they are
  // all ASCII.
  static void appendBytesAsTheyAre(std::string_view codes, std::size_t start, std::size_t end,
                                   const std::vector<Break>& written, std::size_t& next, std::string& out);
  void appendLines(CompactView text, std::size_t start, std::size_t end, const std::vector<Break>& written,
                   std::size_t& next, std::string& out) const;

  // Typing at the caret with nothing selected collects in pending_ and joins the text at
  // pendingAt_ before anything else reads or changes it: typing line after line then moves
  // the text behind the caret once, not once per line.
  void flush() const;

  mutable CompactText text_;
  mutable std::vector<Break> breaks_;  // one per CRLF of text_, in order
  mutable String pending_;
  mutable std::size_t pendingAt_ = 0;
  // Every edit falls in text_[editedFrom_, text_.size() - untouchedTail_), whole lines,
  // which held openedSpan_, its breaks openedBreaks_, when the document was opened: the
  // text around it is as it was.
  mutable bool edited_ = false;
  mutable std::size_t editedFrom_ = 0;
  mutable std::size_t untouchedTail_ = 0;
  mutable CompactText openedSpan_;
  mutable std::vector<Break> openedBreaks_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  DocumentEncoding encoding_;
};

}  // namespace scrivlet::standin
