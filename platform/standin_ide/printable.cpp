#include "platform/standin_ide/printable.h"

#include <cstdio>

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

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  appendPrintable(text, out);
  return out;
}

void appendPrintable(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += text[i++];
      continue;
    }
    const auto length = sequenceLength(byte);
    const auto sequence = text.substr(i, length);
    // A whole, valid sequence survives the round trip; U+0080..U+009F are controls too.
    const bool valid = length > 0 && sequence.size() == length && toUtf8(fromUtf8(sequence)) == sequence;
    const bool control = valid && byte == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
    if (valid && !control) {
      out += sequence;
      i += length;
    } else {
      out += escaped(byte);
      ++i;
    }
  }
}

}  // namespace scrivlet::standin
