#pragma once
// Stand-in only: a stream that writes through to another, or, while it is held, keeps what
// it is given and writes it through, in order, once it is let go. The Output window's lines
// wait so while the terminal is the dialog's, so that they do not land on its screen.
//   HeldOutput errors(std::cerr);
//   errors.stream() << "a\n";                  // on std::cerr at once
//   errors.hold();
//   errors.stream() << "b\n";                  // kept
//   errors.release();                          // "b\n" on std::cerr now

#include <ostream>
#include <streambuf>
#include <string>

namespace scrivlet::standin {

class HeldOutput {
 public:
  explicit HeldOutput(std::ostream& target);
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  std::ostream& stream() { return stream_; }
  void hold() { buffer_.held = true; }
  void release();

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(std::ostream& to) : target(to) {}
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    std::ostream& target;
    std::string kept;
    bool held = false;
  };

  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace scrivlet::standin
