#pragma once
// Stand-in only: the editor's whole text, its UTF-16 code units one byte each while it can
// be: a byte below 0x80 is that ASCII unit, one from 0x80 on stands for a unit beyond ASCII
// in a table of the text's own, which holds 128 (nearly every file of code has fewer kinds
// of them). The text is two bytes a unit once a kind more comes in. The buffer has room for
// two bytes a unit from the start: while the text is narrow only its first half is
// written, and pages never written cost no memory, so the text widens in place, from its
// end, and never lives twice.
//   CompactText text;  text.reserve(16);  text.append(u"caf\u00E9 \u03C0\r\n");
//   text.wide() == false;  text.size() == 8;  text[5] == u'\u03C0'
//   text.insert(3, u"\U0001F600");  text.size() == 10;  text.copy(0, 5) == u"caf\U0001F600"
//   text.view().find(u'\n') == 9;  text.view().substr(0, 3) == u"caf"
// A CompactView reads a run of either width, a CompactText's or a String's:
//   CompactView(u"a\r\nb").count(u'\n') == 1

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/text.h"

namespace scrivlet::standin {

// The high bit of each of four UTF-16 units read as one word (little endian) that is `unit`,
// and only of those.
inline std::uint64_t unitsEqualTo(std::uint64_t four, char16_t unit) {
  constexpr std::uint64_t kUnitOnes = 0x0001000100010001u;
  constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFu;
  const auto zero = four ^ (kUnitOnes * unit);
  return ~(((zero & kLow15) + kLow15) | zero | kLow15);
}

// The units beyond ASCII of a narrow text, each named by a byte from 0x80 on, in the order
// they came.
class CodeTable {
 public:
  static constexpr std::size_t kCodes = 128;

  char16_t unit(unsigned char code) const { return units_[code - 0x80]; }
  // The byte that names `unit` (beyond ASCII), or 0 when none does yet.
  unsigned char codeOf(char16_t unit) const { return codes_[unit]; }
  // A byte for `unit` (beyond ASCII): false when all are taken.
  bool name(char16_t unit);

 private:
  char16_t units_[kCodes] = {};
  std::size_t size_ = 0;
  unsigned char codes_[0x10000] = {};
};

class CompactView {
 public:
  static constexpr std::size_t npos = StringView::npos;

  CompactView() = default;
  CompactView(StringView wide) : data_(wide.data()), size_(wide.size()), wide_(true) {}
  CompactView(const String& wide) : CompactView(StringView(wide)) {}
  CompactView(const char16_t* wide) : CompactView(StringView(wide)) {}
  // Bytes that are ASCII units or name the units of `table` (none when it is null).
  CompactView(std::string_view codes, const CodeTable* table)
      : data_(codes.data()), size_(codes.size()), table_(table) {}

  bool wide() const { return wide_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char16_t operator[](std::size_t at) const {
    if (wide_) return static_cast<const char16_t*>(data_)[at];
    const auto code = static_cast<unsigned char>(static_cast<const char*>(data_)[at]);
    return code < 0x80 ? code : table_->unit(code);
  }
  // Of a narrow view: its bytes, and the table they name units of (null: all are ASCII).
  std::string_view codes() const { return {static_cast<const char*>(data_), size_}; }
  const CodeTable* table() const { return table_; }
  // Of a wide view.
  StringView wideUnits() const { return {static_cast<const char16_t*>(data_), size_}; }

  CompactView substr(std::size_t from, std::size_t count = npos) const;
  std::size_t find(char16_t unit, std::size_t from = 0) const;
  // The last `unit` at or before `from`.
  std::size_t rfind(char16_t unit, std::size_t from = npos) const;
  std::size_t count(char16_t unit) const;
  String copy() const;

  friend bool operator==(CompactView a, CompactView b);
  friend bool operator!=(CompactView a, CompactView b) { return !(a == b); }

 private:
  // The byte of a narrow view that stands for `unit`, or 0 when none does.
  unsigned char codeOf(char16_t unit) const;

  const void* data_ = nullptr;
  std::size_t size_ = 0;
  bool wide_ = false;
  const CodeTable* table_ = nullptr;
};

// Whether every unit of `units` is ASCII.
bool asciiOnly(CompactView units);

class CompactText {
 public:
  CompactText() = default;
  CompactText(CompactText&& other) noexcept;
  CompactText& operator=(CompactText&& other) noexcept;
  // A whole text is never copied by chance: copy() says so.
  CompactText(const CompactText&) = delete;
  CompactText& operator=(const CompactText&) = delete;
  ~CompactText() = default;

  // Room for `units` units of either width, so that none of them moves the text.
  void reserve(std::size_t units);
  std::size_t capacity() const { return capacity_; }
  // Where the room starts, and its bytes (those of the wide text it can become).
  const void* data() const { return units_.get(); }
  std::size_t capacityBytes() const { return capacity_ * sizeof(char16_t); }

  bool wide() const { return wide_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char16_t operator[](std::size_t at) const { return view()[at]; }
  char16_t back() const { return view()[size_ - 1]; }
  CompactView view() const;
  operator CompactView() const { return view(); }
  String copy(std::size_t from, std::size_t count) const { return view().substr(from, count).copy(); }

  void append(CompactView units) { insert(size_, units); }
  void insert(std::size_t at, CompactView units) { replace(at, 0, units); }
  void erase(std::size_t at, std::size_t count) { replace(at, count, {}); }
  // [at, at + count) replaced with `units` (of another text). Memory that runs out leaves
  // the text as it was.
  void replace(std::size_t at, std::size_t count, CompactView units);

  // For a text rewritten in place: its size made `units`, the units beyond the old size
  // left for the caller to write (a shorter text just drops its end).
  void resize(std::size_t units);
  // A narrow text's bytes, after nameUnits() for what is written there; null when wide.
  char* codes() { return wide_ ? nullptr : reinterpret_cast<char*>(units_.get()); }
  const CodeTable* table() const { return table_.get(); }
  // A wide text's units; null when narrow.
  char16_t* wideUnits() { return wide_ ? units_.get() : nullptr; }
  // A narrow text's byte for each unit of `units` beyond ASCII: false when the table cannot
  // name them all (some may have got one meanwhile).
  bool nameUnits(CompactView units);
  // Two bytes a unit from now on.
  void widen();

 private:
  // Room for `units` units, wide if `wide`: a new buffer when the old one is too small, the
  // old text copied in the new width.
  void makeRoom(std::size_t units, bool wide);
  // `units` written at `to`, in the text's width (named, for a narrow one).
  void copyUnits(CompactView units, void* to) const;

  std::unique_ptr<char16_t[]> units_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  bool wide_ = false;
  std::unique_ptr<CodeTable> table_;
};

}  // namespace scrivlet::standin
