#pragma once
// The one failure type of the add-in: number, source and description, as COM error
// information carries them. Only the COM glue turns it into an HRESULT and back.

#include <cstdint>
#include <exception>
#include <string>

#include "core/text.h"

namespace scrivlet {

class Error : public std::exception {
 public:
  Error(std::int32_t number, String source, String description);

  std::int32_t number() const noexcept { return number_; }
  const String& source() const noexcept { return source_; }
  const String& description() const noexcept { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  String source_;
  String description_;
  std::string what_;
};

// The run-time errors of an automation component, numbered and worded as such a
// component reports them; their source is the library's base name.
Error invalidCallError();      // 5  "Invalid procedure call or argument"
Error overflowError();         // 6  "Overflow"
Error outOfMemoryError();      // 7  "Out of memory"
Error subscriptError();        // 9  "Subscript out of range"
Error objectNotSetError();     // 91 "Object variable or With block variable not set"
Error duplicateKeyError();     // 457 "This key is already associated with an element of this collection"
Error cannotCreateObjectError();  // 429 "ActiveX component can't create object"

// The exception being handled, as an Error; only inside a catch block. An Error stays as it
// is; one that is not becomes the runtime error that stands for it:
//   std::bad_alloc, std::length_error   7 "Out of memory" (memory, or a string it cannot grow)
//   any other exception                 5 "Invalid procedure call or argument"
// what() is not used: its text differs between standard libraries, and every host must
// report the same bytes.
//   try { std::vector<char>(SIZE_MAX); } catch (...) { caughtError().number() == 7; }
Error caughtError();

}  // namespace scrivlet
