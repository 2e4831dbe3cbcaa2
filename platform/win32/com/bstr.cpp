// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/bstr.h"

#include <cstring>

#include "core/error.h"

namespace scrivlet::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

String toString(const wchar_t* text, std::size_t length) {
  String copy(length, u'\0');
  if (length != 0) std::memcpy(copy.data(), text, length * sizeof(wchar_t));
  return copy;
}

String toString(BSTR text) { return text ? toString(text, SysStringLen(text)) : String(); }

std::wstring toWide(StringView text) {
  std::wstring copy(text.size(), L'\0');
  if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size() * sizeof(char16_t));
  return copy;
}

BSTR newBstr(StringView text) noexcept {
  BSTR copy = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
  if (copy && !text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  return copy;
}

Bstr::Bstr(StringView text) : b_(newBstr(text)) {
  if (!b_) throw outOfMemoryError();
}

}  // namespace scrivlet::win32
