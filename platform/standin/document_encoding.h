#pragma once
// Stand-in only: how the IDE's editor reads a source file's bytes as text and writes the
// text back, so that every character it did not type comes back as the same bytes.
//   UTF-16   the file starts with FF FE (little endian) or FE FF (big endian); a last byte
//            that makes no pair (an odd length) is kept as it is, at the end
//   UTF-8    the file is valid UTF-8 (after an optional EF BB BF, which is kept)
//   Windows-1252   any other file: every byte is a character
//   auto d = decodeDocument("caf\xE9\n");  d.encoding.kind == Windows1252, d.text == u"caf\u00E9\n"
//   encodeDocument(d.text, d.encoding) == "caf\xE9\n"
//   encodeDocument(u"\u4E2D", d.encoding) throws UnencodableText
//       "Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 1"
// Line breaks are characters here like any other; the editor keeps them.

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

DecodedDocument decodeDocument(std::string_view bytes);
std::string encodeDocument(StringView text, const DocumentEncoding& encoding);

}  // namespace scrivlet::standin
