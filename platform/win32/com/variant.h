// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// An owning VARIANT and the coercions the add-in needs, with VariantChangeType's rules.
//   asString(*Variant::text(u"x")) == u"x";  asInt32(*Variant::text(u"12")) == 12
//   asDispatch(v) is empty for a VT_DISPATCH holding a null pointer
// A coercion that fails throws the matching Error.

#include <windows.h>

#include <ole2.h>

#include <cstdint>

#include "core/text.h"
#include "platform/win32/com/com_ptr.h"

namespace scrivlet::win32 {

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      VariantClear(&v_);
      v_ = other.v_;
      VariantInit(&other.v_);
    }
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  static Variant text(StringView value);
  static Variant int32(std::int32_t value);
  static Variant boolean(bool value);
  static Variant dispatch(IDispatch* value);          // shares the object
  static Variant int16ByRef(std::int16_t* value);     // the caller keeps *value alive

  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }
  VARIANT* put() {
    VariantClear(&v_);
    return &v_;
  }

 private:
  VARIANT v_;
};

String asString(const VARIANT& value);
std::int32_t asInt32(const VARIANT& value);
bool asBool(const VARIANT& value);
ComPtr<IDispatch> asDispatch(const VARIANT& value);

}  // namespace scrivlet::win32
