#pragma once
// The language server's messages on a byte stream: a header of "Name: value" lines, each
// ended by CR LF, an empty line, then the body of Content-Length bytes (UTF-8 JSON).
//   Content-Length: 17\r\n\r\n{"jsonrpc":"2.0"}
// Other header fields (Content-Type) are read and ignored; names are matched without
// regard to case.
//
// A frame that cannot be read is refused with the reason, and reading goes on with the
// next message: a header without a usable Content-Length, a header line longer than
// kMaxHeaderLine, a line that is no header field, a body larger than kMaxBody (skipped as
// it arrives, never held). After a broken header the reader looks for the next
// "Content-Length:" and starts there.
//   FrameReader reader(*std::cin.rdbuf());
//   for (auto frame = reader.next(); frame.kind != Frame::Kind::End; frame = reader.next()) ...

#include <cstddef>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace scrivlet::studio::lsp {

// 64 MiB: a source file many times larger than any an editor opens for editing, with its
// JSON escapes.
inline constexpr std::size_t kMaxBody = 64u << 20;
inline constexpr std::size_t kMaxHeaderLine = 1024;

struct Frame {
  enum class Kind { Message, Refused, End };
  Kind kind = Kind::End;
  std::string text;  // the body of a Message, the reason of a Refused frame
};

class FrameReader {
 public:
  explicit FrameReader(std::streambuf& in, std::size_t maxBody = kMaxBody) : in_(in), maxBody_(maxBody) {}

  // The next frame; End once the stream has ended (a message cut short by the end is lost).
  Frame next();

 private:
  enum class Line { Read, TooLong, End };
  Line readHeaderLine(std::string& line);
  bool skipToNextHeader();
  Frame refuse(std::string reason);

  std::streambuf& in_;
  std::size_t maxBody_;
  bool resynchronise_ = false;
  std::optional<std::string> pending_;  // a header line found inside a line that was none
};

// One message, framed, written at once and flushed.
void writeFrame(std::ostream& out, std::string_view body);

}  // namespace scrivlet::studio::lsp
