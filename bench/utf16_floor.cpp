// The floor of a whole run that holds the document as an editor of UTF-16 holds it:
//   scrivlet_utf16_floor FILE > OUT
// reads FILE (UTF-8) a MiB at a time into one UTF-16 text, room for it made once, a CR
// before each LF, and writes it back to standard output as it was, a MiB at a time. No
// header, no trace, no tags: what a run of the same file cannot do without.

#include <fcntl.h>
#include <sys/stat.h>
#include <emmintrin.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/standin_ide/huge_pages.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const auto written = ::write(STDOUT_FILENO, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The UTF-8 at in[0, size) as UTF-16 at `out`, a CR before each LF; how many bytes it took
// (a sequence cut by the block's end is left). `out` moves past what it wrote.
std::size_t decode(const unsigned char* in, std::size_t size, char16_t*& out) {
  std::size_t at = 0;
  while (at < size) {
    // Sixteen bytes of ASCII without an LF widened at once, as a decoder of an editor would.
    if (size - at >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      if (_mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
        out += 16;
        at += 16;
        continue;
      }
    }
    const unsigned char lead = in[at];
    if (lead < 0x80) {
      if (lead == '\n') *out++ = u'\r';
      *out++ = lead;
      ++at;
      continue;
    }
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (size - at < length) break;
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (in[at + i] & 0x3F);
    if (point >= 0x10000) {
      point -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (point >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(point);
    }
    at += length;
  }
  return at;
}

// text[from, end) as UTF-8 at `out`, each CR LF as LF; where it stopped, at most kBlock
// bytes on.
const char16_t* encode(const char16_t* from, const char16_t* end, char* out, std::size_t& size) {
  char* const start = out;
  while (from < end && static_cast<std::size_t>(out - start) < kBlock) {
    // Sixteen units of ASCII without a CR narrowed at once.
    if (end - from >= 16) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8));
      const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<short>(0xFF80)));
      const __m128i cr = _mm_set1_epi16('\r');
      const __m128i crs = _mm_or_si128(_mm_cmpeq_epi16(low, cr), _mm_cmpeq_epi16(high, cr));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) == 0xFFFF && _mm_movemask_epi8(crs) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        out += 16;
        from += 16;
        continue;
      }
    }
    const char16_t unit = *from++;
    if (unit < 0x80) {
      if (unit == u'\r' && from < end && *from == u'\n') continue;
      *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit < 0xDC00 && from < end) {
      const char32_t point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (*from++ - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (point >> 18));
      *out++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (point & 0x3F));
    } else {
      *out++ = static_cast<char>(0xE0 | (unit >> 12));
      *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  size = static_cast<std::size_t>(out - start);
  return from;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return 1;
  // At most two units a byte (an LF and its CR); the pages never written cost nothing.
  const auto size = static_cast<std::size_t>(status.st_size);
  std::unique_ptr<char16_t[]> text(new char16_t[2 * size + 8]);
  scrivlet::standin::preferHugePages(text.get(), (2 * size + 8) * sizeof(char16_t));  // as the editor asks
  char16_t* end = text.get();
  std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock + 4]);
  std::size_t carried = 0;  // bytes of a sequence cut by the block's end
  for (;;) {
    const auto got = ::read(fd, block.get() + carried, kBlock);
    if (got < 0) return 1;
    if (got == 0) break;
    const std::size_t held = carried + static_cast<std::size_t>(got);
    const std::size_t taken = decode(block.get(), held, end);
    carried = held - taken;
    std::memmove(block.get(), block.get() + taken, carried);
  }
  ::close(fd);
  std::unique_ptr<char[]> out(new char[kBlock + 4]);
  for (const char16_t* at = text.get(); at < end;) {
    std::size_t bytes = 0;
    at = encode(at, end, out.get(), bytes);
    if (!writeAll(out.get(), bytes)) return 1;
  }
  return 0;
}
