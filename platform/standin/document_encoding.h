#pragma once
// Stand-in only: how the IDE's editor reads a source file's bytes as text and writes the
// text back, so that every character it did not type comes back as the same bytes.
//   UTF-16   the file starts with FF FE (little endian) or FE FF (big endian); a last byte
//            that makes no pair (an odd length) is kept as it is, at the end
//   UTF-8    the file is valid UTF-8 (after an optional EF BB BF, which is kept)
//   Windows-1252   any other file: every byte is a character
//   auto d = decodeDocument("caf\xE9\n");  d.encoding.kind == Windows1252, d.text == u"caf\u00E9\n"
//   std::string bytes(markOf(d.encoding));
//   appendEncoded(d.text, d.encoding, bytes);  bytes += d.encoding.lastOddByte;   // "caf\xE9\n"
//   checkEncodable(u"\u4E2D", 0, 1, d.encoding) throws UnencodableText
//       "Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 1"
// Line breaks are characters here like any other; the editor keeps them. Whatever was
// decoded from a file can be written back to it: only typed text needs checkEncodable.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text.h"

namespace scrivlet::standin {

struct DocumentEncoding {
  enum class Kind { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };
  Kind kind = Kind::Utf8;
  bool byteOrderMark = false;  // always true for UTF-16
  std::string lastOddByte;     // UTF-16 only: the byte after the last pair, when there is one

  std::string name() const;  // "UTF-8", "Windows-1252", "UTF-16"
};

struct DecodedDocument {
  String text;
  DocumentEncoding encoding;
};

// A character of the text that the file's encoding has no bytes for.
class UnencodableText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a file's bytes. Its buffer holds room for `spare` more units, so that a
// caller who then adds as many (the editor's CRs) does not move it.
DecodedDocument decodeDocument(std::string_view bytes, std::size_t spare = 0);

// Throws UnencodableText for the first character of text[from, to) that the encoding
// cannot hold; `from` must not stand inside a surrogate pair. The line it names counts
// the breaks of the whole text before it.
void checkEncodable(StringView text, std::size_t from, std::size_t to, const DocumentEncoding& encoding);
// The bytes a file of the encoding starts with: its byte-order mark, or none.
std::string_view markOf(const DocumentEncoding& encoding);
// The bytes of text that checkEncodable let pass, at the end of `out`.
void appendEncoded(StringView text, const DocumentEncoding& encoding, std::string& out);

}  // namespace scrivlet::standin
