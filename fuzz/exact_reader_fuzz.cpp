// The exact reader on any text, as lines joined from an editor may hold anything, and its
// judgement of lines above a method's (leadsIntoDeclaration). Besides not crashing or
// throwing, its reading keeps its shape: a method has a name for each parameter and no
// reason, a refusal a reason and nothing else, and no name or type holds a line break or a
// blank at either end.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "parsing/exact_reader.h"
#include "parsing/template_lead.h"

namespace scrivlet::fuzz {
namespace {

bool tidy(const String& text) {
  return !contains(text, u"\r") && !contains(text, u"\n") &&
         (text.empty() || (text.front() != u' ' && text.back() != u' '));
}

void readOne(const String& text) {
  const auto reading = readDeclaration(text);
  declarationEnds(text);
  leadsIntoDeclaration(text);
  if (!reading.isMethod) {
    check(!reading.whyNot.empty() && reading.parameters.empty() && reading.returnType.empty(),
          "a refusal gives its reason and nothing else", text);
    return;
  }
  check(reading.whyNot.empty(), "a method has no reason to refuse", text);
  check(tidy(reading.returnType), "the return type is one tidy line", text);
  for (const auto& name : reading.parameters) {
    check(!name.empty() && tidy(name), "each parameter has a tidy name", text);
  }
}

}  // namespace
}  // namespace scrivlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivlet::fuzz::readOne(scrivlet::fuzz::inputText(data, size));
  return 0;
}
