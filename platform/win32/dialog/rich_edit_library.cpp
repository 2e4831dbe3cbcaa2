// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
#include "platform/win32/dialog/rich_edit_library.h"

#include "core/error.h"

namespace scrivlet::win32 {
namespace {

struct Candidate {
  const wchar_t* library;
  const wchar_t* className;
};

constexpr Candidate kCandidates[] = {
    {L"Msftedit.dll", L"RICHEDIT50W"},
    {L"Riched20.dll", L"RichEdit20W"},
};

}  // namespace

RichEditLibrary::RichEditLibrary() {
  for (const auto& candidate : kCandidates) {
    module_.reset(LoadLibraryW(candidate.library));
    if (!module_) continue;
    className_ = candidate.className;
    return;
  }
  throw cannotCreateObjectError();
}

}  // namespace scrivlet::win32
