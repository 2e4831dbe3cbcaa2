#pragma once
// Stand-in only: how the IDE's editor reads a source file's bytes as text and writes the
// text back, so that every character it did not type comes back as the same bytes.
//   UTF-16   the file starts with FF FE (little endian) or FE FF (big endian); a last byte
//            that makes no pair (an odd length) is kept as it is, at the end
//   UTF-8    the file is valid UTF-8 (after an optional EF BB BF, which is kept)
//   Windows-1252   any other file: every byte is a character, but for an EF BB BF at the
//            start, which stays its mark, as a UTF-8 file's does
//   auto d = decodeDocument("caf\xE9\n");  d.encoding.kind == Windows1252, d.text.view() == u"caf\u00E9\r\n"
//   d.crAdded == {true}
//   std::string bytes(markOf(d.encoding));
//   appendEncoded(u"caf\u00E9\n", d.encoding, bytes);  bytes += d.encoding.lastOddByte;   // "caf\xE9\n"
//   checkEncodable(u"\u4E2D", 0, 1, d.encoding) throws UnencodableText
//       "Windows-1252 cannot hold '\u4E2D' (U+4E2D), typed at line 1"
// Beyond the CRs put in, line breaks are characters like any other. Whatever was
// decoded from a file can be written back to it: only typed text needs checkEncodable.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "platform/standin_ide/compact_text.h"

namespace scrivlet::standin {

struct DocumentEncoding {
  enum class Kind { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };
  Kind kind = Kind::Utf8;
  bool byteOrderMark = false;  // always true for UTF-16; EF BB BF for the 8-bit ones
  std::string lastOddByte;     // UTF-16 only: the byte after the last pair, when there is one

  std::string name() const;  // "UTF-8", "Windows-1252", "UTF-16"
};

// The text as the editor keeps it, one byte a unit while it can be: every LF has a CR
// before it, put there when the file had none; crAdded tells, for each LF in order,
// whether its CR was put there.
struct DecodedDocument {
  CompactText text;
  std::vector<bool> crAdded;
  DocumentEncoding encoding;
};

// A character of the text that the file's encoding has no bytes for.
class UnencodableText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a file's bytes, in one pass into a buffer sized once.
DecodedDocument decodeDocument(std::string_view bytes);

class TextWriter;

// The same, of bytes that come a block at a time: no block need be kept once it has been
// added. A character parted between blocks is joined; a file that proves not to be UTF-8
// part of the way is read again as Windows-1252 from its start (from the text so far).
//   DocumentDecoder decoder;  decoder.expect(size);
//   decoder.add("caf\xC3");  decoder.add("\xA9\n");  decoder.finish().text.view() == u"caf\u00E9\r\n"
// An add() or finish() that throws (memory that ran out) leaves the decoder as it was
// before it, so that what was read so far can still be given back whole:
//   decoder.add("caf\xC3");  decoder.stop() == {{u"caf", ...}, "\xC3"}
class DocumentDecoder {
 public:
  // The text of the bytes decoded so far, and the bytes after them not decoded yet (part
  // of a character, or of the start).
  struct Stopped {
    DecodedDocument decoded;
    std::string undecoded;
  };

  // Sizes the text once for a file of `bytes` bytes and about `lineFeeds` LFs (a guess that
  // is low costs the text a larger buffer, the old one alive while it moves).
  void expect(std::size_t bytes, std::size_t lineFeeds);
  // The LFs not known yet: one in four bytes, as in lines of three characters and their
  // break, so that only a file of shorter lines moves its text (room never written costs no
  // memory, but the address space must hold it).
  void expect(std::size_t bytes) { expect(bytes, bytes / 4); }
  void add(std::string_view block);
  DecodedDocument finish();
  Stopped stop();

 private:
  enum class Reading { Start, Utf8, Windows1252, Utf16 };
  // Decodes what it can of `bytes` and gives how many it used; the rest (part of a
  // character, or of the start) waits for the next block, unless `last`.
  std::size_t decode(std::string_view bytes, TextWriter& text, bool last);
  void readAgainAsWindows1252(TextWriter& text);
  // Runs `decoding`; if it throws, puts the decoder back as it was before.
  template <class Decoding>
  void undoneOnFailure(Decoding decoding);

  DecodedDocument decoded_;
  Reading reading_ = Reading::Start;
  std::string carry_;
  std::size_t added_ = 0;  // bytes added, carry_ among them
};

// Which encoding the decoder reads bytes in, told from bytes that come a block at a time,
// none of them kept and no text made of them.
//   EncodingOfBytes encoding;  encoding.add("caf");  encoding.add("\xE9\n");
//   encoding.finish() == DocumentEncoding::Kind::Windows1252
class EncodingOfBytes {
 public:
  void add(std::string_view block);
  DocumentEncoding::Kind finish();

 private:
  void start();

  DocumentEncoding::Kind kind_ = DocumentEncoding::Kind::Utf8;
  bool started_ = false;
  std::string carry_;  // the first bytes, then a character parted between blocks
};

// Throws UnencodableText for the first character of text[from, to) that the encoding
// cannot hold; `from` must not stand inside a surrogate pair. The line it names counts
// the breaks of the whole text before it.
void checkEncodable(CompactView text, std::size_t from, std::size_t to, const DocumentEncoding& encoding);
// The bytes a file of the encoding starts with: its byte-order mark, or none.
std::string_view markOf(const DocumentEncoding& encoding);
// The bytes of text that checkEncodable let pass, at the end of `out`.
void appendEncoded(CompactView text, const DocumentEncoding& encoding, std::string& out);
// The bytes a decoded document was read from, handed to `write` a block of about a MiB
// at a time, with little memory beside the document's own: how what could not be opened
// is given back.
//   writeDecoded(decodeDocument("a\nb\r\n"), write)   // write("a\nb\r\n")
void writeDecoded(const DecodedDocument& decoded, const std::function<void(std::string_view)>& write);

}  // namespace scrivlet::standin
