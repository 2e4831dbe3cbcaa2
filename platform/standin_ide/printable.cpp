#include "platform/standin_ide/printable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text.h"

namespace scrivlet::standin {
namespace {

std::string escaped(unsigned char byte) {
  switch (byte) {
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    default:
      break;
  }
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

// The length of the UTF-8 sequence that the lead byte starts, 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Characters that show nothing yet change what is shown around them: the marks and overrides
// of bidirectional text (which can make a line read backwards), those of zero width, the
// line and paragraph separators.
bool movesOrHidesText(char16_t c) {
  return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

std::string escapedCharacter(char16_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
  return text;
}

bool isPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// How many bytes `text` begins with that stand as they are: eight at a time while no byte of
// the eight is below 0x20 (the subtraction borrows into the byte's top bit), 0x7F (the
// addition carries into it) or above (its top bit is set). A borrow or carry running on only
// follows a byte that stops the run anyway, so no eight are stopped wrongly.
std::size_t printableAsciiRun(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  std::size_t run = 0;
  for (std::uint64_t eight = 0; run + 8 <= text.size(); run += 8) {
    std::memcpy(&eight, text.data() + run, sizeof eight);
    if (((((eight - 0x20 * kOnes) & ~eight) | eight | (eight + kOnes)) & kTopBits) != 0) break;
  }
  while (run < text.size() && isPrintableAscii(static_cast<unsigned char>(text[run]))) ++run;
  return run;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  appendPrintable(text, out);
  return out;
}

void appendPrintable(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto run = printableAsciiRun(text.substr(i));
    out.append(text.data() + i, run);
    i += run;
    if (i == text.size()) return;
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto length = sequenceLength(byte);
    const auto sequence = text.substr(i, length);
    // A whole, valid sequence survives the round trip; U+0080..U+009F are controls too.
    const bool valid = length > 0 && sequence.size() == length && toUtf8(fromUtf8(sequence)) == sequence;
    const bool control = valid && byte == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
    const auto character = valid && length < 4 ? fromUtf8(sequence)[0] : u'\0';
    if (valid && movesOrHidesText(character)) {
      out += escapedCharacter(character);
      i += length;
    } else if (valid && !control) {
      out += sequence;
      i += length;
    } else {
      out += escaped(byte);
      ++i;
    }
  }
}

void appendPrintable(StringView text, std::string& out, std::string& utf8) {
  const auto at = out.size();
  appendLeadingAscii(text, out);
  const auto plain = printableAsciiRun(std::string_view(out).substr(at));
  out.resize(at + plain);
  if (plain == text.size()) return;
  utf8.clear();
  appendUtf8(text.substr(plain), utf8);
  appendPrintable(utf8, out);
}

std::string printableLines(std::string_view text) {
  std::string out;
  for (std::size_t start = 0;;) {
    const auto lineBreak = text.find("\r\n", start);
    appendPrintable(text.substr(start, lineBreak - start), out);
    if (lineBreak == std::string_view::npos) return out;
    out += "\r\n";
    start = lineBreak + 2;
  }
}

}  // namespace scrivlet::standin
