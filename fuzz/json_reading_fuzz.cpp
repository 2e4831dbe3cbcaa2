// The language server's JSON reader against nlohmann's own parse, on any bytes: both refuse
// the text, or both give the same value, down to each number's kind. A text beyond the
// reader's bounds (depth, count of values) is refused by it alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/text.h"
#include "fuzz/fuzz_support.h"
#include "studio/lsp/json_reading.h"
#include "tests/support/same_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using scrivlet::studio::lsp::Json;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<Json> ours;
  try {
    ours = scrivlet::studio::lsp::readMessageJson(text);
  } catch (const scrivlet::studio::lsp::JsonTooLarge&) {
    return 0;
  } catch (const scrivlet::studio::lsp::JsonSyntaxError&) {
  }
  std::optional<Json> theirs;
  try {
    theirs = Json::parse(text);
  } catch (const Json::exception&) {
  }
  const auto detail = scrivlet::fuzz::inputText(data, size < 4000 ? size : 4000);
  scrivlet::fuzz::check(ours.has_value() == theirs.has_value(), "both accept or both refuse", detail);
  scrivlet::fuzz::check(!ours || scrivlet::testing::sameJson(*ours, *theirs), "the same value", detail);
  return 0;
}
