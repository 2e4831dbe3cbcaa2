#pragma once
// What a command typed into a buffer, as one edit of whole lines: the lines that differ
// between the text before and after, between the lines both share at the start and those
// they share at the end.
//   typedEdit("a\nf();\n", "a\n// x\nf();\n") == {2, 2, "// x\n"}     (an insertion at byte 2)
//   typedEdit("a\n", "a\n") == {2, 2, ""}                            (nothing typed)

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivlet::studio::lsp {

struct TypedEdit {
  std::size_t from = 0;  // byte offsets in the text before: what the edit replaces
  std::size_t to = 0;
  std::string text;  // what replaces it
};

TypedEdit typedEdit(std::string_view before, std::string_view after);

}  // namespace scrivlet::studio::lsp
