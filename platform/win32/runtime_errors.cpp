// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/runtime_errors.h"

#include "core/module_identity.h"

namespace scrivlet::win32 {
namespace {

struct RuntimeText {
  std::int32_t number;
  const char16_t* text;
};

// The errors of the file system and of object creation, as the runtime words them.
constexpr RuntimeText kTexts[] = {
    {5, u"Invalid procedure call or argument"},
    {7, u"Out of memory"},
    {52, u"Bad file name or number"},
    {53, u"File not found"},
    {54, u"Bad file mode"},
    {57, u"Device I/O error"},
    {58, u"File already exists"},
    {61, u"Disk full"},
    {62, u"Input past end of file"},
    {67, u"Too many files"},
    {68, u"Device unavailable"},
    {70, u"Permission denied"},
    {71, u"Disk not ready"},
    {74, u"Can't rename with different drive"},
    {75, u"Path/File access error"},
    {76, u"Path not found"},
    {429, u"ActiveX component can't create object"},
};

}  // namespace

Error withRuntimeText(const Error& error) {
  if (!error.description().empty()) return error;
  const auto source = error.source().empty() ? moduleIdentity().baseName : error.source();
  for (const auto& entry : kTexts) {
    if (entry.number == error.number()) return Error(error.number(), source, entry.text);
  }
  return Error(error.number(), source, u"Application-defined or object-defined error");
}

}  // namespace scrivlet::win32
