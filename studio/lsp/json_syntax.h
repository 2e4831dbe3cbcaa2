#pragma once
// JSON text read strictly (RFC 8259: no comments, no trailing commas, well-formed UTF-8 in
// strings, no lone surrogate escapes) as events in the text's order. Each string is decoded
// once, into a buffer reserved at its raw length, and handed over to be kept: a document's
// text is held beside the message and nothing else while it is read. What is accepted and
// refused is what nlohmann's parser accepts and refuses: a leading byte order mark is
// skipped, a NUL byte outside a string ends the text, an integer that does not fit 64 bits
// is read as a double, and one beyond a double's range is refused.
//   readJsonText(R"({"a":[-1,2,0.5]})", events);
//     // startObject, key("a"), startArray, integer(-1), unsignedInteger(2), floating(0.5),
//     // endArray, endObject
//   readJsonText("[1,]", events);  // throws JsonSyntaxError "syntax error at byte 4: expected a value"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scrivlet::studio::lsp {

// What the text is found to hold, one call a value; strings are the receiver's to keep.
class JsonEvents {
 public:
  virtual void null() = 0;
  virtual void boolean(bool value) = 0;
  virtual void integer(std::int64_t negative) = 0;
  virtual void unsignedInteger(std::uint64_t value) = 0;
  virtual void floating(double value) = 0;
  virtual void string(std::string&& value) = 0;
  virtual void key(std::string&& key) = 0;
  virtual void startObject() = 0;
  virtual void endObject() = 0;
  virtual void startArray() = 0;
  virtual void endArray() = 0;

 protected:
  ~JsonEvents() = default;
};

// The first fault of a text that is no JSON; the byte is counted from 1, the end of the
// text being the byte after its last.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void readJsonText(std::string_view text, JsonEvents& events);

}  // namespace scrivlet::studio::lsp
