#include "tests/realcode/documented_lines.h"

#include <gtest/gtest.h>

namespace scrivlet::testing {
namespace {

const String kHeader =
    u"// Method Description: \r\n/*\r\nParameter: a - N.A. \r\nReturn Value: int - N.A. \r\n"
    u"See also: \r\n*/\r\n";

TEST(DocumentedLines, HoldsForAHeaderAboveUnchangedLines) {
  struct Row {
    const char* name;
    String before;
    std::size_t caret;
    String after;
  } rows[] = {
      {"nothing typed", u"x\r\nint f(int a);", 2, u"x\r\nint f(int a);"},
      {"header on the caret's line", u"x\r\nint f(int a);\r\ny", 2, u"x\r\n" + kHeader + u"int f(int a);\r\ny"},
      {"header lined up with an indented signature", u"{\r\n\t int f(int a);\r\n}", 2,
       u"{\r\n\t // Method Description: \r\n\t /*\r\n\t Parameter: a - N.A. \r\n"
       u"\t Return Value: int - N.A. \r\n\t See also: \r\n\t */\r\n\t int f(int a);\r\n}"},
      {"blank lines below the caret removed", u"\r\n \t\r\nint f(int a);", 1, kHeader + u"int f(int a);"},
      {"no parameter lines", u"void g()", 1,
       u"// Method Description: \r\n/*\r\nReturn Value: void - N.A. \r\nSee also: \r\n*/\r\nvoid g()"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(documentedLinesProblem(row.before, row.caret, row.after), "");
  }
}

TEST(DocumentedLines, BreaksWhenAnOriginalLineIsLostOrChanged) {
  struct Row {
    const char* name;
    String before;
    std::size_t caret;
    String after;
    const char* problem;
  } rows[] = {
      {"a line above changed", u"x\r\nint f(int a);", 2, u"y\r\n" + kHeader + u"int f(int a);",
       "line 1: a line above the caret changed"},
      {"a line below changed", u"int f(int a);\r\ny\r\nz", 1, kHeader + u"int f(int a);\r\nY\r\nz",
       "line 8: a line below the signature changed"},
      {"a line below lost: the header looks a line short", u"int f(int a);\r\ny\r\nz", 1,
       kHeader + u"int f(int a);\r\nz", "line 3: not the header line expected here"},
      {"signature changed inside", u"int f(int a);", 1, kHeader + u"int f(int  a);",
       "line 7: the signature's first line changed"},
      {"signature moved", u"  int f(int a);", 1, kHeader + u"int f(int a);", "line 1: a header line not lined up with the signature"},
      {"a header line not lined up", u"\tint f(int a);", 1,
       u"\t// Method Description: \r\n\t/*\r\n    Parameter: a - N.A. \r\n\tReturn Value: int - N.A. \r\n"
       u"\tSee also: \r\n\t*/\r\n\tint f(int a);",
       "line 3: a header line not lined up with the signature"},
      {"a header line missing", u"int f(int a);", 1,
       u"// Method Description: \r\n/*\r\nParameter: a - N.A. \r\nReturn Value: int - N.A. \r\n*/\r\n"
       u"int f(int a);",
       "line 3: not the header line expected here"},
      {"lines only added below", u"int f(int a);", 1, u"int f(int a);\r\n" + kHeader,
       "line 1: not the header line expected here"},
      {"a filled line removed", u"x\r\nint f(int a);", 1, kHeader + u"int f(int a);",
       "line 3: not the header line expected here"},
      {"the document shrank", u"a\r\nb\r\nc", 1, u"a\r\nc",
       "fewer lines than the original lines and a header"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(documentedLinesProblem(row.before, row.caret, row.after), row.problem);
  }
}

}  // namespace
}  // namespace scrivlet::testing
