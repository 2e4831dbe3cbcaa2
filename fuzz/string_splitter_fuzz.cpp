// CStringSplitter on any text and separator, in both comparison modes. The input is the
// separator, a line feed, then the text (no line feed: the whole input is the text and
// the separator is a blank). Checked against a split written here independently.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "parsing/c_string_splitter.h"

namespace scrivlet::fuzz {
namespace {

const std::int32_t kComponentFailure = componentFailureError().number();

// Exact split by std::u16string::find: n occurrences, n + 1 fields; no text, no fields.
std::vector<String> referenceSplit(const String& text, const String& separator) {
  std::vector<String> fields;
  if (text.empty()) return fields;
  if (separator.empty()) return {text};
  std::size_t start = 0;
  for (auto hit = text.find(separator); hit != String::npos; hit = text.find(separator, start)) {
    fields.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  fields.push_back(text.substr(start));
  return fields;
}

template <class Call>
bool failsAsComponent(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.number() == kComponentFailure;
  }
  return false;
}

// Field count, or -1 when there are too many for the 16-bit Count.
std::int32_t countOf(CStringSplitter& splitter) {
  try {
    return splitter.Count();
  } catch (const Error& error) {
    checkRaised(error, {kComponentFailure}, splitter.Text());
    return -1;
  }
}

void checkExactMode(const String& text, const String& separator) {
  CStringSplitter splitter;
  splitter.Init(text, separator, 0);
  const auto expected = referenceSplit(text, separator);
  const auto count = countOf(splitter);
  check(count == -1 ? expected.size() > 32767 : static_cast<std::size_t>(count) == expected.size(),
        "Count is the number of fields", text);
  const auto readable = std::min<std::size_t>(expected.size(), 32767);
  for (std::size_t i = 0; i < readable; ++i) {
    check(splitter.Fields(static_cast<std::int16_t>(i + 1)) == expected[i],
          "mode 0 fields match the reference split", text);
  }
  check(failsAsComponent([&] { splitter.Fields(0); }), "Fields(0) fails", text);
  if (expected.size() < 32767) {
    check(failsAsComponent([&] { splitter.Fields(static_cast<std::int16_t>(expected.size() + 1)); }),
          "Fields(Count + 1) fails", text);
  }
  check(splitter.Text() == text && splitter.Separator() == separator && splitter.Compare() == 0,
        "the getters give back what Init stored", text);
}

// Caseless: the fields and the separators between them still cover the text exactly.
void checkCaselessMode(const String& text, const String& separator) {
  CStringSplitter splitter;
  splitter.Init(text, separator, 1);
  const auto count = countOf(splitter);
  if (count <= 0) {
    check(count == -1 || text.empty(), "only an empty text has no fields", text);
    return;
  }
  std::size_t covered = 0;
  for (std::int16_t i = 1; i <= count; ++i) {
    const auto field = splitter.Fields(i);
    check(text.compare(covered, field.size(), field) == 0, "mode 1 fields are pieces of the text",
          text);
    covered += field.size() + (i < count ? separator.size() : 0);
  }
  check(covered == text.size(), "mode 1 fields and separators cover the text", text);
}

}  // namespace
}  // namespace scrivlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivlet;
  const auto input = fuzz::inputText(data, size);
  const auto newline = input.find(u'\n');
  const String separator = newline == String::npos ? String(u" ") : input.substr(0, newline);
  const String text = newline == String::npos ? input : input.substr(newline + 1);
  fuzz::checkExactMode(text, separator);
  fuzz::checkCaselessMode(text, separator);
  return 0;
}
