#pragma once
// What a run reads: FILE, standard input, a script, up to the bound a host can hold. An input
// whose size shows beyond it (a file, or standard input from one) is refused before a byte
// of it is read; one that only shows it as it comes (a pipe) is refused where it passes it.
//   readDocument("big.cpp")          // throws InputTooLarge "cannot read 'big.cpp': larger than 1 GiB"
//   readStandardInputDocument()      // the same as a FilterError that gives the input back
//
// The bound is 1 GiB, as no source file is that large, and 128 MiB in a 32-bit host, whose
// address space must hold the text (two bytes a character) beside what the run writes. The
// environment variable SCRIVLET_MOST_INPUT_BYTES, for tests only, lowers it to that many
// bytes, so that a test of the bound need not read a GiB.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "platform/files/held_file.h"
#include "platform/standin_ide/text_editor.h"

namespace scrivlet::studio {

// The host's bound, lowered by SCRIVLET_MOST_INPUT_BYTES where that is set.
std::size_t mostInputBytes();
// The bound in words: "1 GiB", "256 MiB", "1000 bytes".
std::string mostInputText();

// The bytes of a file that must be readable: HostError naming it otherwise, and "not a
// file" at once for anything but a regular file or a link to one; InputTooLarge.
std::string readFile(const std::filesystem::path& file);
// The same, read as the editor's document, each block decoded as it comes: the bytes are
// never held whole beside the text. Memory that runs out throws std::bad_alloc.
std::shared_ptr<standin::TextEditor> readDocument(const std::filesystem::path& file);
// The encoding the editor reads FILE in, told a block at a time with no text made; HostError
// and InputTooLarge as readFile.
standin::DocumentEncoding::Kind encodingOfFile(const std::filesystem::path& file);
// The same, FILE held and locked (lockFile) to be replaced later by what was read; read once
// more, held anew, when a run that held it before renamed its new file over it just as this
// one took the lock.
struct HeldDocument {
  std::shared_ptr<files::HeldFile> held;
  std::shared_ptr<standin::TextEditor> editor;
};
HeldDocument lockAndReadDocument(const std::filesystem::path& file);
// Standard input as the editor's document; what it cannot read for its size or for memory
// throws FilterError, whose giveBack writes the input as it came: what was decoded, then
// the rest of standard input streamed, never held.
std::shared_ptr<standin::TextEditor> readStandardInputDocument();
// What is left of standard input, or FILE's bytes, to `out` a block at a time, as they come,
// up to the first write that fails.
void passStandardInputThrough(std::ostream& out);
void passFileThrough(const std::filesystem::path& file, std::ostream& out);

}  // namespace scrivlet::studio
