#include "studio/lsp/json_syntax.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/text.h"

namespace scrivlet::studio::lsp {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  Reader(std::string_view text, JsonEvents& events) : text_(text), events_(events) {}

  void read() {
    if (!text_.empty() && static_cast<unsigned char>(text_[0]) == 0xEF) {
      if (text_.compare(0, 3, "\xEF\xBB\xBF") != 0) fail(0, "a byte order mark must be EF BB BF");
      at_ = 3;
    }
    // Each container open, '{' or '['; the loop reads one value a turn, then whatever
    // closes containers until a comma asks for the next value.
    std::vector<char> open;
    for (;;) {
      if (!value(open)) continue;
      for (;;) {
        skipWhitespace();
        if (open.empty()) {
          if (peek() != '\0') fail(at_, "expected the end of the text");
          return;
        }
        const bool inObject = open.back() == '{';
        const char c = peek();
        if (c == ',') {
          ++at_;
          if (inObject) memberKey();
          break;
        }
        if (c != (inObject ? '}' : ']')) fail(at_, inObject ? "expected ',' or '}'" : "expected ',' or ']'");
        ++at_;
        open.pop_back();
        if (inObject) {
          events_.endObject();
        } else {
          events_.endArray();
        }
      }
    }
  }

 private:
  // The byte at the reading point; '\0' at the end of the text, as a NUL byte there ends it.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  [[noreturn]] void fail(std::size_t at, const char* what) const {
    throw JsonSyntaxError("syntax error at byte " + std::to_string(at + 1) + ": " + what);
  }

  void skipWhitespace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++at_;
    }
  }

  // One value; false when it opened a container that is not empty, whose first value
  // (after its first key) comes next.
  bool value(std::vector<char>& open) {
    skipWhitespace();
    switch (peek()) {
      case '{':
        ++at_;
        events_.startObject();
        skipWhitespace();
        if (peek() == '}') {
          ++at_;
          events_.endObject();
          return true;
        }
        open.push_back('{');
        memberKey();
        return false;
      case '[':
        ++at_;
        events_.startArray();
        skipWhitespace();
        if (peek() == ']') {
          ++at_;
          events_.endArray();
          return true;
        }
        open.push_back('[');
        return false;
      case '"':
        events_.string(string());
        return true;
      case 't':
        literal("true");
        events_.boolean(true);
        return true;
      case 'f':
        literal("false");
        events_.boolean(false);
        return true;
      case 'n':
        literal("null");
        events_.null();
        return true;
      default:
        if (peek() == '-' || isDigit(peek())) {
          number();
          return true;
        }
        fail(at_, "expected a value");
    }
  }

  // A key and its colon.
  void memberKey() {
    skipWhitespace();
    if (peek() != '"') fail(at_, "expected a key");
    events_.key(string());
    skipWhitespace();
    if (peek() != ':') fail(at_, "expected ':'");
    ++at_;
  }

  void literal(std::string_view word) {
    if (text_.compare(at_, word.size(), word) != 0) fail(at_, "expected true, false or null");
    at_ += word.size();
  }

  void number() {
    const auto start = at_;
    const bool negative = peek() == '-';
    if (negative) ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (!digits()) {
      fail(at_, "expected a digit");
    }
    bool integral = true;
    if (peek() == '.') {
      ++at_;
      integral = false;
      if (!digits()) fail(at_, "expected a digit after the decimal point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      integral = false;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) fail(at_, "expected a digit of the exponent");
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    if (integral) {
      if (negative) {
        std::int64_t value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) return events_.integer(value);
      } else {
        std::uint64_t value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) return events_.unsignedInteger(value);
      }
    }
    // strtod reads the decimal point of the C library's locale.
    std::string digitsOfNumber(first, last);
    if (const auto point = digitsOfNumber.find('.'); point != std::string::npos) {
      digitsOfNumber[point] = *std::localeconv()->decimal_point;
    }
    const double value = std::strtod(digitsOfNumber.c_str(), nullptr);
    if (!std::isfinite(value)) fail(start, "a number beyond the range of a double");
    events_.floating(value);
  }

  // At least one digit, read.
  bool digits() {
    const auto start = at_;
    while (isDigit(peek())) ++at_;
    return at_ > start;
  }

  // The string that starts at the reading point, decoded into a buffer of its raw length.
  std::string string() {
    const auto begin = ++at_;
    const auto end = closingQuote(begin);
    std::string out;
    out.reserve(end - begin);
    const char* const text = text_.data();
    while (at_ < end) {
      auto run = at_;
      while (run < end && static_cast<unsigned char>(text[run]) >= 0x20 &&
             static_cast<unsigned char>(text[run]) < 0x80 && text[run] != '\\') {
        ++run;
      }
      out.append(text + at_, run - at_);
      at_ = run;
      if (at_ == end) break;
      const auto c = static_cast<unsigned char>(text[at_]);
      if (c == '\\') {
        escape(out, end);
      } else if (c < 0x20) {
        fail(at_, "a control character in a string must be escaped");
      } else {
        utf8Sequence(out, end);
      }
    }
    ++at_;
    return out;
  }

  // Where the string that starts at `begin` ends: the first quote not escaped.
  std::size_t closingQuote(std::size_t begin) const {
    const char* const text = text_.data();
    for (auto from = begin;;) {
      const void* found = std::memchr(text + from, '"', text_.size() - from);
      if (!found) fail(text_.size(), "a string without its closing quote");
      const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - text);
      auto backslashes = quote;
      while (backslashes > begin && text[backslashes - 1] == '\\') --backslashes;
      if ((quote - backslashes) % 2 == 0) return quote;
      from = quote + 1;
    }
  }

  void escape(std::string& out, std::size_t end) {
    const auto start = at_++;
    const char c = at_ < end ? text_[at_++] : '\0';
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        fail(start, "an escape must be one of \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u");
    }
    std::uint32_t code = hex4(end);
    if (code >= 0xDC00 && code <= 0xDFFF) fail(start, "a low surrogate must follow a high surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end - at_ < 2 || text_[at_] != '\\' || text_[at_ + 1] != 'u') {
        fail(start, "a high surrogate must be followed by a low surrogate");
      }
      at_ += 2;
      const auto low = hex4(end);
      if (low < 0xDC00 || low > 0xDFFF) fail(start, "a high surrogate must be followed by a low surrogate");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendCodePoint(out, code);
  }

  std::uint32_t hex4(std::size_t end) {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = at_ < end ? hexDigit(text_[at_]) : -1;
      if (digit < 0) fail(at_, "\\u must be followed by four hexadecimal digits");
      code = code << 4 | static_cast<std::uint32_t>(digit);
      ++at_;
    }
    return code;
  }

  // One character of two to four bytes, well-formed UTF-8 (no overlong form, no
  // surrogate, nothing beyond U+10FFFF).
  void utf8Sequence(std::string& out, std::size_t end) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
    const unsigned lead = bytes[0];
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      fail(at_, "a string must be UTF-8");
    }
    if (end - at_ < length || bytes[1] < low || bytes[1] > high) fail(at_, "a string must be UTF-8");
    for (std::size_t i = 2; i < length; ++i) {
      if (bytes[i] < 0x80 || bytes[i] > 0xBF) fail(at_, "a string must be UTF-8");
    }
    out.append(text_.data() + at_, length);
    at_ += length;
  }

  std::string_view text_;
  JsonEvents& events_;
  std::size_t at_ = 0;
};

}  // namespace

void readJsonText(std::string_view text, JsonEvents& events) { Reader(text, events).read(); }

}  // namespace scrivlet::studio::lsp
