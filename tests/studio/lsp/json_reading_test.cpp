#include "studio/lsp/json_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/same_json.h"

namespace scrivlet::studio::lsp {
namespace {

using namespace std::string_literals;

std::optional<Json> ours(const std::string& text) {
  try {
    return readMessageJson(text);
  } catch (const JsonSyntaxError&) {
    return std::nullopt;
  }
}

std::optional<Json> nlohmanns(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Each text read by both readers: both refuse it, or both give the same value.
TEST(LspJsonReading, AcceptsAndRefusesWhatNlohmannsParserDoes) {
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {R"({"a":[true,false,null],"b":{"":{}},"c":[]})", true},
      {" \t\r\n[ 1 , -1 , 0 , -0 ]\r\n ", true},
      {"18446744073709551615", true},
      {"18446744073709551616", true},
      {"-9223372036854775808", true},
      {"-9223372036854775809", true},
      {"123456789012345678901234567890", true},
      {"[0.5,-0.0,1E+2,1e-2,2.5e3,1e308,1e-400,-1e-400,4.9e-324]", true},
      {R"("\"\\\/\b\f\n\r\t")", true},
      {R"(["\u0000","\u00e9\u20AC","\uD83D\uDE00","\udbff\udfff"])", true},
      {"[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",\"\x7F\",\"\xEF\xBF\xBF\",\"\xF4\x8F\xBF\xBF\"]", true},
      {"\xEF\xBB\xBF{}", true},
      {"1\0xyz"s, true},
      {"{\"a\":1}\0}"s, true},
      {R"({"a":1,"b":2,"a":[3]})", true},
      {"", false},
      {" ", false},
      {"\0"s, false},
      {"[1\0]"s, false},
      {"{", false},
      {"[1,]", false},
      {R"({"a":1,})", false},
      {"{,}", false},
      {"[,1]", false},
      {R"({"a" 1})", false},
      {"{1:2}", false},
      {"[1 2]", false},
      {R"({"a":1}})", false},
      {"]", false},
      {"1 2", false},
      {"01", false},
      {"-01", false},
      {"1.", false},
      {".5", false},
      {"1e", false},
      {"1e+", false},
      {"+1", false},
      {"-", false},
      {"--1", false},
      {"0x10", false},
      {"NaN", false},
      {"-Infinity", false},
      {"1e999", false},
      {"-1e999", false},
      {std::string(400, '9'), false},
      {"tru", false},
      {"True", false},
      {"nul", false},
      {"'a'", false},
      {"/*c*/1", false},
      {"[1]//", false},
      {R"("abc)", false},
      {"\"\x01\"", false},
      {"\"\x1F\"", false},
      {"\"\t\"", false},
      {"\"\0\""s, false},
      {R"("\u12")", false},
      {R"("\uZZZZ")", false},
      {R"("\x")", false},
      {R"("\'")", false},
      {R"("\)", false},
      {R"("\uD800")", false},
      {R"("\uD800\u0041")", false},
      {R"("\uD800\n")", false},
      {R"("\uDC00")", false},
      {R"("\uDC00\uD800")", false},
      {R"("\uD800\uD800")", false},
      {"\"\xC0\x80\"", false},
      {"\"\xC1\xBF\"", false},
      {"\"\xE0\x80\x80\"", false},
      {"\"\xED\xA0\x80\"", false},
      {"\"\xF0\x80\x80\x80\"", false},
      {"\"\xF4\x90\x80\x80\"", false},
      {"\"\xF5\x80\x80\x80\"", false},
      {"\"\x80\"", false},
      {"\"\xC3\"", false},
      {"\"\xE2\x82\"", false},
      {"\"\xE2\x82\x41\"", false},
      {"\xEF\xBB{}", false},
      {"\xEF", false},
      {"\xFF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const auto theirs = nlohmanns(c.text);
    ASSERT_EQ(theirs.has_value(), c.accepted);
    const auto read = ours(c.text);
    ASSERT_EQ(read.has_value(), c.accepted);
    if (read) {
      EXPECT_TRUE(testing::sameJson(*read, *theirs)) << read->dump() << " against " << theirs->dump();
    }
  }
}

TEST(LspJsonReading, ASyntaxErrorSaysWhere) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "syntax error at byte 1: expected a value"},
      {"{", "syntax error at byte 2: expected a key"},
      {"[1,]", "syntax error at byte 4: expected a value"},
      {R"({"a":1 "b":2})", "syntax error at byte 8: expected ',' or '}'"},
      {"{\"a\":\"x\x01\"}", "syntax error at byte 8: a control character in a string must be escaped"},
      {"[\"\xC3\xA9\xFF\"]", "syntax error at byte 5: a string must be UTF-8"},
      {R"(["\uD800x"])", "syntax error at byte 3: a high surrogate must be followed by a low surrogate"},
      {R"(["abc)", "syntax error at byte 6: a string without its closing quote"},
      {"[1e999]", "syntax error at byte 2: a number beyond the range of a double"},
      {"[1] x", "syntax error at byte 5: expected the end of the text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      readMessageJson(c.text);
      ADD_FAILURE() << "read";
    } catch (const JsonSyntaxError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// A repeated key takes the later value in the first key's place; the bounds hold.
TEST(LspJsonReading, RepeatedKeysAndTheBounds) {
  EXPECT_EQ(readMessageJson(R"({"a":1,"b":2,"a":{"c":3}})").dump(), R"({"a":{"c":3},"b":2})");
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_NO_THROW(readMessageJson(nested(kMaxDepth)));
  EXPECT_THROW(readMessageJson(nested(kMaxDepth + 1)), JsonTooLarge);
  std::string values = "[0";
  for (std::size_t i = 1; i < kMostValues - 1; ++i) values += ",0";
  EXPECT_NO_THROW(readMessageJson(values + "]"));
  EXPECT_THROW(readMessageJson(values + ",0]"), JsonTooLarge);
}

}  // namespace
}  // namespace scrivlet::studio::lsp
