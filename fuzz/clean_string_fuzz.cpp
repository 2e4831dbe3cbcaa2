// CScrivlet.cleanString on any text, against a model written here: tabs and CRLF pairs
// become blanks, every run of blanks one blank; the result is that, trimmed of blanks.
// Cleaning what it left in strSource changes nothing more.

#include <cstddef>
#include <cstdint>

#include "documenting/c_scrivlet.h"
#include "fuzz/fuzz_support.h"

namespace scrivlet::fuzz {
namespace {

String cleanedModel(const String& text) {
  String out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\t') c = u' ';
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      c = u' ';
      ++i;
    }
    if (c == u' ' && !out.empty() && out.back() == u' ') continue;
    out += c;
  }
  return out;
}

void cleanOne(const String& text) {
  CScrivlet scrivlet;
  auto source = text;
  const auto result = scrivlet.cleanString(source);
  const auto model = cleanedModel(text);
  check(source == model, "strSource holds the cleaned text", text);
  check(result == trimBlanks(model), "the result is the cleaned text trimmed", text);
  auto again = source;
  check(scrivlet.cleanString(again) == result && again == source, "cleaning is idempotent", text);
}

}  // namespace
}  // namespace scrivlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivlet::fuzz::cleanOne(scrivlet::fuzz::inputText(data, size));
  return 0;
}
