#pragma once
// Why the command "Scrivlet" typed nothing, in plain words, read from the Output window's
// lines of its run; the add-in's own text follows them.
//   "a parameter has no name ('int'): CStringSplitter component failure"   int g(int);
//   "the line starts with a comment: String is not a method, ignore request"   // x
//   "no ')' within the 27 lines from here: String is not a method, ignore request"
//   "the signature holds no '(': String is not a method, ignore request"     x);
//   "no tag set is loaded, or it lacks a tag the header needs (is ScrivletINI.xml in the
//    IDE's folder?): Invalid procedure call or argument"
//   "a second '(' stands before the first ')' (a call in a default value?), which the add-in
//    cannot read"                                      void f(int a = g(1), int b);
// Under the exact reader its own words: "'return' begins a statement, not a method".
// An error the trace names without a known cause is given as it stands.
//
// A run's lines read one at a time, as they are printed, keep only what the answer needs:
// of a signature that the trace quotes whole, its parameter list once.
//   CommandTrace trace;
//   for (const auto& line : lines) trace.read(line);
//   if (!trace.ranToItsEnd()) report(trace.whyNothingWasTyped());

#include <cstddef>
#include <optional>

#include "core/text.h"

namespace scrivlet::studio {

class CommandTrace {
 public:
  void read(const String& line);
  // Whether the command ran to its end ("Method End"): a header typed and then a failure
  // (the document half tidied) is no success either.
  bool ranToItsEnd() const { return ended_; }
  String whyNothingWasTyped() const;

 private:
  std::optional<String> error_;  // the last "Error: " description
  bool notAMethod_ = false;
  bool lineIsComment_ = false;  // the initial line, blanks and breaks aside, starts "//" or "/*"
  bool extracted_ = false;      // the signature was taken out whole
  // The parser input's parameter list, when it holds no template (whose commas the parser
  // reads otherwise); nothing else of the signature is kept.
  std::optional<String> parameterList_;
  std::size_t parameters_ = 0;  // names the parser took before it stopped
  std::optional<String> noMethod_;
  bool ended_ = false;
};

}  // namespace scrivlet::studio
