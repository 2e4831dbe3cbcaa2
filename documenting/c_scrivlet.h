#pragma once
// The Scrivlet command: documents the method whose signature begins on the caret's line
// by typing a comment header above it. One object serves one command.
//   caret on "bool func(int nF, int nS);", every tag empty: documentCurrentMethod() makes
//     // Method Description:␣
//     /*
//     Parameter: nF - N.A.␣
//     Parameter: nS - N.A.␣
//     Return Value: bool - N.A.␣
//     See also:␣
//     */
//     bool func(int nF, int nS);
//   and leaves the caret at the end of the first header line (␣ is a trailing blank).
//   With a tag set, its value replaces the built-in lead-in: General "// Does:" gives
//   "// Does: ", RetVal "Out:" gives "Out: bool - N.A." (no trailing blank).
// The reader of the signature is the one gParserForThisRun or else gDocTags's setting names:
// the heuristic (CMethodParser, the default) or the exact reader (readDeclaration), which
// reads on through the method's ";" or "{" and names "const T& x" as "x". Under the exact
// reader the caret may stand on the method's line under its template lines: the header goes
// above them ("template <class T>" "T max(T a, T b);" with the caret on line 2 gives the
// header, then both lines). A constructor or destructor, which has no return type, gets
// the return-value line "Return Value:  - N.A. " as under the heuristic; where it finds no
// method, the trace says why ("No method: 'return' begins a statement, not a method") and
// nothing is typed.
// Failures end the command with "Error: <description>" in the trace. The header is typed
// whole or not at all: a tag missing from the set types nothing; a failure after it was
// typed leaves it as typed. Only a failing trace passes out.

#include "core/collection.h"
#include "core/text.h"

namespace scrivlet {

class CScrivlet {
 public:
  void documentCurrentMethod();

  // Blank-line test: tabs and CRLFs become blanks, runs of blanks one blank, then trimmed.
  //   String s = u"\t int  a ;\r\n";  cleanString(s) == u"int a ;", s == u" int a ; "
  //   String t = u"   \r\n";          cleanString(t) == u"",        t == u" "
  String cleanString(String& strSource);

 private:
  // The signature that begins on the caret's line, joined into one line from at most 27
  // lines, the caret back at the start of that line; empty when the line is blank or a
  // comment, when no ")" comes in time, or after a failure (traced).
  //   "bool func(int nF,\r\n" "          int nS);\r\n" gives "bool func(int nF, int nS);"
  // With `exact`, the lines are joined through the declaration's end (declarationEnds) and
  // keep their line breaks, and a comment line is handed on as it stands for the reader to
  // refuse in words of its own; the template lines above the caret's (declarationLeadAbove)
  // go in front, and the caret is left at the start of the first of them.
  String extractMethodText(bool exact);
  // Types the header at the caret, once all its lines are built; failures pass out.
  void writeDocumentation(const String& returnType, const Collection<String>& parameters);
};

}  // namespace scrivlet
