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
// Failures end the command with "Error: <description>" in the trace. The header is typed
// whole or not at all: a tag missing from the set types nothing; a failure after it was
// typed leaves it as typed. Only a failing trace passes out.

#include "core/text.h"

namespace scrivlet {

class CMethodParser;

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
  String extractMethodText();
  // Types the header at the caret, once all its lines are built; failures pass out.
  void writeDocumentation(CMethodParser& parser);
};

}  // namespace scrivlet
