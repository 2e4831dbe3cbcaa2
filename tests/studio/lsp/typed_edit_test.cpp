#include "studio/lsp/typed_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet::studio::lsp {
namespace {

TEST(TypedEdit, IsTheWholeLinesThatDiffer) {
  struct Row {
    const char* what;
    std::string before;
    std::string after;
    TypedEdit edit;
  };
  const Row rows[] = {
      {"lines put in above a line", "a\nf();\n", "a\n// x\nf();\n", {2, 2, "// x\n"}},
      {"above a line that starts like them", "a\n//f();\n", "a\n// x\n//f();\n", {2, 2, "// x\n"}},
      {"above the first line", "f();", "// x\r\nf();", {0, 0, "// x\r\n"}},
      {"a line changed inside", "a\n  f();\nz\n", "a\n\tf();\nz\n", {2, 9, "\tf();\n"}},
      {"lines taken away", "a\n\n\nf();\n", "a\nf();\n", {2, 4, ""}},
      {"at the end without a break", "a\nf()", "a\nf() x", {2, 5, "f() x"}},
      {"nothing typed", "a\n", "a\n", {2, 2, ""}},
      {"all of an empty buffer", "", "x\n", {0, 0, "x\n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto edit = typedEdit(row.before, row.after);
    EXPECT_EQ(edit.from, row.edit.from);
    EXPECT_EQ(edit.to, row.edit.to);
    EXPECT_EQ(edit.text, row.edit.text);
    // Applied to the text before, the edit gives the text after.
    auto applied = row.before;
    applied.replace(edit.from, edit.to - edit.from, edit.text);
    EXPECT_EQ(applied, row.after);
  }
}

}  // namespace
}  // namespace scrivlet::studio::lsp
