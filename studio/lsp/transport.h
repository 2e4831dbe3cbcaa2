#pragma once
// How the language server's messages come and go: one JSON text a message, in the order
// they arrive, and why the input ended. The server knows no stream, so that a test or
// another channel can stand behind it.
//   StreamTransport transport(*std::cin.rdbuf(), std::cout);   // framed, as editors speak
//   for (auto frame = transport.next(); frame.kind != Frame::Kind::End; frame = transport.next()) ...
//   transport.write(R"({"jsonrpc":"2.0","id":1,"result":null})");

#include <functional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>

#include "studio/lsp/message_framing.h"

namespace scrivlet::studio::lsp {

class Transport {
 public:
  virtual ~Transport() = default;
  // The next message, a frame refused with its reason, or End.
  virtual Frame next() = 0;
  // One message, whole, at once.
  virtual void write(std::string_view message) = 0;
  // The signal that ended the input (a hang-up, a kill), or 0.
  virtual int endingSignal() const { return 0; }
};

// Messages framed by Content-Length on a byte stream (studio/lsp/message_framing.h).
class StreamTransport final : public Transport {
 public:
  StreamTransport(std::streambuf& in, std::ostream& out, std::function<int()> endingSignal = {})
      : reader_(in), out_(out), endingSignal_(std::move(endingSignal)) {}

  Frame next() override { return reader_.next(); }
  void write(std::string_view message) override { writeFrame(out_, message); }
  int endingSignal() const override { return endingSignal_ ? endingSignal_() : 0; }

 private:
  FrameReader reader_;
  std::ostream& out_;
  std::function<int()> endingSignal_;
};

}  // namespace scrivlet::studio::lsp
