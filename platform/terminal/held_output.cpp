/*
 * While held is set, written text collects in memory; release passes it to the target in order,
 * and later output goes straight there.
 */
#include "platform/terminal/held_output.h"

namespace scrivlet::standin {

HeldOutput::HeldOutput(std::ostream& target) : buffer_(target), stream_(&buffer_) {}

void HeldOutput::release() {
  buffer_.held = false;
  buffer_.target.write(buffer_.kept.data(), static_cast<std::streamsize>(buffer_.kept.size()));
  buffer_.target.flush();
  buffer_.kept.clear();
}

HeldOutput::Buffer::int_type HeldOutput::Buffer::overflow(int_type character) {
  // Eof carries no character to write, so success is reported with a value other than eof.
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  const char each = traits_type::to_char_type(character);
  return xsputn(&each, 1) == 1 ? character : traits_type::eof();
}

std::streamsize HeldOutput::Buffer::xsputn(const char* text, std::streamsize count) {
  if (held) {
    kept.append(text, static_cast<std::size_t>(count));
    return count;
  }
  target.write(text, count);
  return target ? count : 0;
}

int HeldOutput::Buffer::sync() {
  // A flush while holding leaves the target alone, yet still reports a target that has failed.
  if (!held) target.flush();
  return target ? 0 : -1;
}

}  // namespace scrivlet::standin
