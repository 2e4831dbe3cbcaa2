// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// Text at the Windows edge: String <-> BSTR and wide strings, and an owning BSTR.
//   Bstr b(u"Path");  SysStringLen(b.get()) == 4;  toString(b.get()) == u"Path"
//   toString(nullptr) == u""  (a null BSTR is the empty text)

#include <windows.h>

#include <ole2.h>

#include <string>
#include <utility>

#include "core/text.h"

namespace scrivlet::win32 {

String toString(BSTR text);
String toString(const wchar_t* text, std::size_t length);
std::wstring toWide(StringView text);
// A new BSTR holding the text, or null when memory runs out; never throws.
BSTR newBstr(StringView text) noexcept;

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(StringView text);  // throws outOfMemoryError()
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  ~Bstr() { SysFreeString(b_); }

  BSTR get() const { return b_; }
  BSTR* put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  BSTR detach() { return std::exchange(b_, nullptr); }

 private:
  BSTR b_ = nullptr;
};

}  // namespace scrivlet::win32
