// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/variant.h"

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {
namespace {

Variant coerced(const VARIANT& value, VARTYPE type) {
  Variant converted;
  throwIfFailed(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value), 0, type));
  return converted;
}

}  // namespace

Variant Variant::text(StringView value) {
  Variant made;
  V_VT(made.get()) = VT_BSTR;
  V_BSTR(made.get()) = Bstr(value).detach();
  return made;
}

Variant Variant::int32(std::int32_t value) {
  Variant made;
  V_VT(made.get()) = VT_I4;
  V_I4(made.get()) = value;
  return made;
}

Variant Variant::boolean(bool value) {
  Variant made;
  V_VT(made.get()) = VT_BOOL;
  V_BOOL(made.get()) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return made;
}

Variant Variant::dispatch(IDispatch* value) {
  Variant made;
  V_VT(made.get()) = VT_DISPATCH;
  V_DISPATCH(made.get()) = value;
  if (value) value->AddRef();
  return made;
}

Variant Variant::int16ByRef(std::int16_t* value) {
  Variant made;
  V_VT(made.get()) = VT_I2 | VT_BYREF;
  V_I2REF(made.get()) = value;
  return made;
}

String asString(const VARIANT& value) { return toString(V_BSTR(coerced(value, VT_BSTR).get())); }

std::int32_t asInt32(const VARIANT& value) { return V_I4(coerced(value, VT_I4).get()); }

bool asBool(const VARIANT& value) { return V_BOOL(coerced(value, VT_BOOL).get()) != VARIANT_FALSE; }

ComPtr<IDispatch> asDispatch(const VARIANT& value) {
  return ComPtr<IDispatch>(V_DISPATCH(coerced(value, VT_DISPATCH).get()));
}

}  // namespace scrivlet::win32
