// Stand-in only: the editor's text, one byte a unit while it can be.
#include "platform/standin_ide/compact_text.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace scrivlet::standin {
namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "four units are read as one little-endian word");

// Whether `units` are all ASCII, looked at a word at a time.
template <typename Unit>
bool ascii(std::basic_string_view<Unit> units, std::uint64_t beyondAscii) {
  constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(Unit);
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (std::uint64_t word = 0; i + kPerWord <= units.size(); i += kPerWord) {
    std::memcpy(&word, units.data() + i, sizeof word);
    // Collects the bits of all units and tests them once at the end, so the loop has no early
    // exit.
    any |= word;
  }
  // The units left over after the last whole word land in the lowest unit of `any`, which the mask
  // covers too.
  for (; i < units.size(); ++i) any |= static_cast<std::make_unsigned_t<Unit>>(units[i]);
  return (any & beyondAscii) == 0;
}

bool ascii(StringView units) { return ascii(units, 0xFF80FF80FF80FF80u); }
bool ascii(std::string_view codes) { return ascii(codes, 0x8080808080808080u); }

}  // namespace

bool asciiOnly(CompactView units) {
  // A narrow view without a table is ASCII by definition and needs no scan.
  return units.wide() ? ascii(units.wideUnits()) : units.table() == nullptr || ascii(units.codes());
}

bool CodeTable::name(char16_t unit) {
  // Asked before the table is tested for room, so a full table still accepts the units it has
  // named.
  if (codes_[unit] != 0) return true;
  if (size_ == kCodes) return false;
  units_[size_] = unit;
  // Codes run from 0x80 for the first unit to 0xFF for the 128th, so 0 is free to mean "not named"
  // in codes_.
  codes_[unit] = static_cast<unsigned char>(0x80 + size_++);
  return true;
}

CompactView CompactView::substr(std::size_t from, std::size_t count) const {
  // Both values are clamped, so a start beyond the end gives an empty view instead of the
  // exception std::u16string_view::substr would throw.
  from = std::min(from, size_);
  count = std::min(count, size_ - from);
  if (wide_) return wideUnits().substr(from, count);
  return CompactView(codes().substr(from, count), table_);
}

unsigned char CompactView::codeOf(char16_t unit) const {
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  return table_ ? table_->codeOf(unit) : 0;
}

std::size_t CompactView::find(char16_t unit, std::size_t from) const {
  if (from >= size_) return npos;
  if (!wide_) {
    const auto code = codeOf(unit);
    // Code 0 means that no byte stands for the unit, except for U+0000, whose byte really is 0.
    if (code == 0 && unit != 0) return npos;
    const auto bytes = codes();
    const void* found = std::memchr(bytes.data() + from, code, size_ - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : npos;
  }
  const auto units = wideUnits();
  auto i = from;
  // Four units at a time up to the four that hold it.
  for (std::uint64_t four = 0; i + 4 <= size_; i += 4) {
    std::memcpy(&four, units.data() + i, sizeof four);
    // Leaves i at the start of the four that match; the loop below finds which one it is, and also
    // checks the last units that fill no word.
    if (unitsEqualTo(four, unit) != 0) break;
  }
  for (; i < size_; ++i) {
    if (units[i] == unit) return i;
  }
  return npos;
}

std::size_t CompactView::rfind(char16_t unit, std::size_t from) const {
  if (wide_) return wideUnits().rfind(unit, from);
  const auto code = codeOf(unit);
  return code == 0 && unit != 0 ? npos : codes().rfind(static_cast<char>(code), from);
}

std::size_t CompactView::count(char16_t unit) const {
  if (wide_) return static_cast<std::size_t>(std::count(wideUnits().begin(), wideUnits().end(), unit));
  const auto code = codeOf(unit);
  if (code == 0 && unit != 0) return 0;
  return static_cast<std::size_t>(std::count(codes().begin(), codes().end(), static_cast<char>(code)));
}

String CompactView::copy() const {
  if (wide_) return String(wideUnits());
  String units(size_, u'\0');
  const auto bytes = codes();
  if (!table_) {
    for (std::size_t i = 0; i < size_; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
  } else {
    for (std::size_t i = 0; i < size_; ++i) units[i] = (*this)[i];
  }
  return units;
}

bool operator==(CompactView a, CompactView b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  if (a.wide() && b.wide()) return a.wideUnits() == b.wideUnits();
  // Bytes name the same units when their tables are one, or where both are ASCII.
  if (!a.wide() && !b.wide() && (a.table() == b.table() || (asciiOnly(a) && asciiOnly(b)))) {
    return a.codes() == b.codes();
  }
  // Two tables may name one unit with different bytes, and the widths may differ, so here the
  // decoded units are compared.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

CompactText::CompactText(CompactText&& other) noexcept
    : units_(std::move(other.units_)),
      capacity_(other.capacity_),
      size_(other.size_),
      wide_(other.wide_),
      table_(std::move(other.table_)) {
  // Leaves the source an empty narrow text that can be filled again, instead of a size without a
  // buffer.
  other.capacity_ = other.size_ = 0;
  other.wide_ = false;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
  units_ = std::move(other.units_);
  capacity_ = other.capacity_;
  size_ = other.size_;
  wide_ = other.wide_;
  table_ = std::move(other.table_);
  other.capacity_ = other.size_ = 0;
  other.wide_ = false;
  return *this;
}

CompactView CompactText::view() const {
  if (wide_) return StringView(units_.get(), size_);
  return CompactView(std::string_view(reinterpret_cast<const char*>(units_.get()), size_), table_.get());
}

void CompactText::reserve(std::size_t units) {
  if (units > capacity_) makeRoom(units, wide_);
}

bool CompactText::nameUnits(CompactView units) {
  // ASCII units need no names, so a text that stays ASCII never allocates a table.
  if ((!units.wide() && units.table() == table_.get()) || asciiOnly(units)) return true;
  if (!table_) table_ = std::make_unique<CodeTable>();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0x80 && !table_->name(unit)) return false;
  }
  return true;
}

// Writes in the width that wide_ says, which makeRoom() uses to choose the format of a new buffer.
// For a narrow text nameUnits() must have succeeded first, or codeOf() would yield 0 for an
// unnamed unit.
void CompactText::copyUnits(CompactView from, void* to) const {
  if (from.empty()) return;
  if (wide_) {
    auto* const units = static_cast<char16_t*>(to);
    if (from.wide()) {
      std::memcpy(units, from.wideUnits().data(), from.size() * sizeof(char16_t));
    } else {
      for (std::size_t i = 0; i < from.size(); ++i) units[i] = from[i];
    }
    return;
  }
  auto* const codes = static_cast<char*>(to);
  if (!from.wide() && (from.table() == table_.get() || asciiOnly(from))) {
    std::memcpy(codes, from.codes().data(), from.size());
    return;
  }
  if (from.wide() && ascii(from.wideUnits())) {
    const auto units = from.wideUnits();
    for (std::size_t i = 0; i < units.size(); ++i) codes[i] = static_cast<char>(units[i]);
    return;
  }
  for (std::size_t i = 0; i < from.size(); ++i) {
    const char16_t unit = from[i];
    codes[i] = static_cast<char>(unit < 0x80 ? unit : table_->codeOf(unit));
  }
}

void CompactText::makeRoom(std::size_t units, bool wide) {
  if (units <= capacity_) {
    if (wide && !wide_) widen();
    return;
  }
  // New units are not written here: pages of the buffer that nothing writes stay unused.
  const auto capacity = std::max(units, capacity_ + capacity_ / 2);
  // Allocated before any member changes, so a failure here leaves the text intact.
  std::unique_ptr<char16_t[]> larger(new char16_t[capacity]);
  const auto old = view();
  const bool wasWide = wide_;
  // Set only for copyUnits(), which must write the new width. `old` was taken before and still
  // reads the old buffer in its own width.
  wide_ = wide;
  copyUnits(old, larger.get());
  wide_ = wasWide;
  units_ = std::move(larger);
  capacity_ = capacity;
  // The table goes only after the copy, which needed it to decode the old bytes.
  if (wide && !wide_) {
    wide_ = true;
    table_.reset();
  }
}

void CompactText::replace(std::size_t at, std::size_t count, CompactView units) {
  if (count == 0 && units.empty()) return;
  const auto size = size_ - count + units.size();
  // Must come before the addresses are worked out, as it can replace the buffer or widen the text.
  // size_ is still the old size, so the whole old text is carried over.
  makeRoom(size, wide_ || !nameUnits(units));
  const auto tail = size_ - at - count;
  const auto width = wide_ ? sizeof(char16_t) : 1;
  auto* const bytes = reinterpret_cast<char*>(units_.get());
  // The tail moves before the new units are written, which could overwrite it. Replacing "b" in
  // "abcd" with "xy" moves "cd" from 2 to 3, then writes at 1. The ranges can overlap, hence
  // memmove.
  std::memmove(bytes + (at + units.size()) * width, bytes + (at + count) * width, tail * width);
  copyUnits(units, bytes + at * width);
  size_ = size;
}

void CompactText::resize(std::size_t units) {
  makeRoom(units, wide_);
  size_ = units;
}

void CompactText::widen() {
  if (wide_) return;
  // From the end: unit i goes to bytes 2i and 2i + 1, which hold no unit still to be read.
  const auto* codes = reinterpret_cast<const unsigned char*>(units_.get());
  char16_t* const wide = units_.get();
  for (auto i = size_; i-- > 0;) {
    const unsigned char code = codes[i];
    wide[i] = code < 0x80 ? code : table_->unit(code);
  }
  wide_ = true;
  // Dropped only now, since the loop looks up every unit beyond ASCII in it.
  table_.reset();
}

}  // namespace scrivlet::standin
