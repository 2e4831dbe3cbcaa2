#pragma once
// What both hosts' Loomtree reads, checked on a file's bytes before its XML library sees
// them, in one pass: a real tag file is a few hundred bytes with two values a tag, far
// inside these limits, and the libraries take time that grows with the square of an
// element's values (each checks a new value against all before it).
//   checkXmlLimits(file, u"C:\\IDE\\ScrivletINI.xml");
//       // more than kXmlMostBytes:                      kLoomtreeCannotRead
//       // an element with more than kXmlMostValues:      kLoomtreeTooManyValues
//       // U+0000, or a first character (after a byte-order mark) that is no '<' or blank,
//       // as in UTF-32 and EBCDIC files:                  kLoomtreeNotWellFormed
//       // an encoding declared other than UTF-8, US-ASCII, ISO-8859-1 or windows-1252
//       // (UTF-16 in a file that begins as UTF-16 does): kLoomtreeEncodingNotRead
// In the encodings read, every code unit below 0x80 is the ASCII character it stands for,
// so the values are counted on the units: an element's values all lie between its '<' and
// the next '<' (a value cannot hold one), and each has an '=' followed by blanks and a quote
// there. (An '=' and a quote in text or a comment count too, which no tag file has.)

#include <cstddef>
#include <string_view>

#include "core/text.h"

namespace scrivlet {

// 8 MiB: below the 10,000,000 bytes beyond which libxml2 refuses some files of its own accord.
inline constexpr std::size_t kXmlMostBytes = 8u << 20;
inline constexpr std::size_t kXmlMostValues = 256;  // on one element

void checkXmlLimits(std::string_view bytes, const String& path);

}  // namespace scrivlet
