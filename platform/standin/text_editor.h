#pragma once
// Stand-in only: Developer Studio's source editor for one document. The document is its
// own Selection: one text with CRLF line breaks, a caret and an anchor (the selection is
// the text between them). Offsets count UTF-16 code units from 0; lines count from 1.
//   auto doc = TextEditor::fromBytes("int a;\nbool f(int x);\n");   // an LF file
//   doc->text() == u"int a;\r\nbool f(int x);\r\n"; doc->moveToLine(2);
//   doc->SelectLine();  doc->Text() == u"bool f(int x);\r\n"; doc->CurrentLine() == 3
//   doc->Cancel();      doc->caret() == doc->anchor() == 24 (start of line 3)
//   doc->toBytes() == "int a;\nbool f(int x);\n"                    // written back with LF
//
// Reading: UTF-8 (invalid bytes become U+FFFD); a leading byte-order mark is kept aside
// and written back; every LF becomes a CRLF break, a CR without LF is an ordinary
// character. The file's first break decides how breaks are written back: LF when it is
// a lone LF, else CRLF (so a file of mixed breaks is written back in one style). Typed
// text is read the same way: "a\nb" types two lines.
//
// Characters: a CRLF and a surrogate pair each count as one (CharRight, Delete).
// Out of range, as an editor clamps: GoToLine and moveToLine below 1 go to line 1, beyond
// the last line to the start of the last line; LineUp stops at line 1, a count below 1
// moves nothing.
//
// SmartFormat re-indents the selected lines (the caret's line when nothing is selected; a
// selection that ends at the start of a line leaves that line out) to their brace depth:
// the number of "{" minus "}" in the whole text before the line, one less when the line
// starts with "}", never below 0. Braces in comments and strings count too. The indent
// unit is a tab, unless more lines of the document start with a blank than with a tab:
// then as many blanks as the smallest blank indentation. A line of blanks and tabs only
// becomes empty. Afterwards the re-indented lines are selected whole, the break of the
// last one included, with the caret on the edge it was on; with nothing selected the caret
// stands at the line's first character after the indentation.
//   "f() {\r\nx;\r\n}" all selected: "f() {\r\n\tx;\r\n}"           (nothing indented: a tab)
//   "f() {\r\n    x;\r\n  y;\r\n}" all selected: "f() {\r\n  x;\r\n  y;\r\n}"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addin/ide.h"

namespace scrivlet::standin {

class TextEditor final : public IGenericDocument,
                         public ITextSelection,
                         public std::enable_shared_from_this<TextEditor> {
 public:
  // The document of a file's bytes, caret at the start, nothing selected.
  static std::shared_ptr<TextEditor> fromBytes(std::string_view bytes);
  // The file's bytes: UTF-8, breaks as the file had them.
  std::string toBytes() const;

  const String& text() const {
    flush();
    return text_;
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
  TextEditor(String text, bool lfBreaks, bool byteOrderMark);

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
  String indentUnit() const;

  // Typing at the caret with nothing selected collects in pending_ and joins the text at
  // pendingAt_ before anything else reads or changes it: typing line after line then moves
  // the text behind the caret once, not once per line.
  void flush() const;

  mutable String text_;
  mutable String pending_;
  mutable std::size_t pendingAt_ = 0;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  bool lfBreaks_;
  bool byteOrderMark_;
};

}  // namespace scrivlet::standin
