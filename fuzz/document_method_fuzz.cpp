// The Scrivlet command on the stand-in editor: any document, the caret on any of its first
// lines. The first byte chooses the caret's line (1 to 32), the rest is the file. The
// command must end (libFuzzer's timeout catches a loop), return no failure to the IDE, and
// keep the document's own lines (tests/realcode/documented_lines.h); the editor must give
// the file back byte for byte as it was opened, and the file read in two blocks, parted
// where the first byte says, must make the same text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/standin_ide/document_encoding.h"
#include "tests/realcode/documented_lines.h"
#include "tests/realcode/documenting_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivlet;
  if (size == 0) return 0;
  const std::size_t caretLine = 1 + data[0] % 32;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto run = testing::documentInProcess(file, caretLine);

  const auto detail = fromUtf8(file);
  fuzz::check(!run.failure, "the command returns no failure while the trace works", detail);
  const auto problem = testing::documentedLinesProblem(run.before, run.caretLine, run.after);
  fuzz::check(problem.empty(), problem.c_str(), detail + u"\n--- after ---\n" + run.after);
  fuzz::check(run.openedBytes == file, "the document as opened comes back byte for byte", detail);
  const auto part = std::min<std::size_t>(data[0], file.size());
  standin::DocumentDecoder decoder;
  decoder.add(file.substr(0, part));
  decoder.add(file.substr(part));
  fuzz::check(decoder.finish().text.view() == run.before, "the file read in two blocks makes the same text", detail);
  return 0;
}
