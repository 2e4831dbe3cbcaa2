#pragma once
// A message's JSON read in time linear in its length, keys kept in their order: each
// object's keys are found through a table while it is read (a duplicate key takes the
// later value, in the first key's place), where the ordered object alone would look
// through all its keys for each new one. Bounded, so that a message within the frame's
// bound cannot exhaust memory: nesting deeper than kMaxDepth and more than kMostValues
// values (every number, string, object and array counts) are refused.
//   readMessageJson(R"({"b":1,"a":[true,null]})").dump() == R"({"b":1,"a":[true,null]})"
//   readMessageJson("{")          // throws JsonSyntaxError "syntax error at byte 2: expected a key"
//   readMessageJson("[[[...]]]")  // 65 levels: throws JsonTooLarge "JSON nested deeper than 64 levels"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "studio/lsp/json_syntax.h"

namespace scrivlet::studio::lsp {

using Json = nlohmann::ordered_json;

inline constexpr int kMaxDepth = 64;
// Far more than any message of the protocol holds (a document's text is one value), few
// enough that their nodes stay within tens of MiB.
inline constexpr std::size_t kMostValues = std::size_t{1} << 20;

class JsonTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json readMessageJson(const std::string& body);

}  // namespace scrivlet::studio::lsp
