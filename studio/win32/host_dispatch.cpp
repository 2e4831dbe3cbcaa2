// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_dispatch.h"

#include <new>

#include "core/error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_error.h"

namespace scrivlet::studio {
namespace {

// A call that does not fit its member: the HRESULT Invoke answers, and for a bad value
// the index of that argument in DISPPARAMS (which holds them last first).
struct BadCall {
  HRESULT result;
  // Counted from 0 for the first argument; it has meaning only when namesArgument is true.
  std::size_t naturalIndex = 0;
  bool namesArgument = false;
};

// A property put labels its new value with DISPID_PROPERTYPUT, so that single label is accepted;
// other named arguments are refused.
bool namedArgumentsFit(WORD flags, const DISPPARAMS& parameters) {
  if (parameters.cNamedArgs == 0) return true;
  return (flags & DISPATCH_PROPERTYPUT) && parameters.cNamedArgs == 1 &&
         parameters.rgdispidNamedArgs && parameters.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

}  // namespace

void DispatchCall::expectArguments(std::size_t count) const {
  if (parameters_.cArgs != count) throw BadCall{DISP_E_BADPARAMCOUNT};
}

VARIANT& DispatchCall::argument(std::size_t index) const {
  // Without this check the unsigned subtraction below would wrap round. With three arguments,
  // index 0 reads rgvarg[2] and index 2 reads rgvarg[0].
  if (index >= parameters_.cArgs) throw BadCall{DISP_E_BADPARAMCOUNT};
  return parameters_.rgvarg[parameters_.cArgs - 1 - index];
}

// Converts into a fresh variant, so the caller's argument keeps its type and value. A by-reference
// argument is read through its pointer.
win32::Variant DispatchCall::coerced(std::size_t index, VARTYPE type) const {
  win32::Variant converted;
  const HRESULT outcome = VariantChangeType(converted.get(), &argument(index), 0, type);
  if (outcome == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(outcome)) {
    // Overflow stays distinct from a wrong type: 70000 read as VT_I2 gives DISP_E_OVERFLOW, while
    // "abc" read as VT_I4 gives DISP_E_TYPEMISMATCH.
    throw BadCall{outcome == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH, index, true};
  }
  return converted;
}

String DispatchCall::text(std::size_t index) const {
  return win32::toString(V_BSTR(coerced(index, VT_BSTR).get()));
}

std::int32_t DispatchCall::int32(std::size_t index) const { return V_I4(coerced(index, VT_I4).get()); }

std::int16_t DispatchCall::int16(std::size_t index) const { return V_I2(coerced(index, VT_I2).get()); }

win32::ComPtr<IDispatch> DispatchCall::dispatch(std::size_t index) const {
  // The ComPtr needs a reference of its own, because the converted variant releases its one at the
  // end of this statement.
  return win32::ComPtr<IDispatch>(V_DISPATCH(coerced(index, VT_DISPATCH).get()));
}

void DispatchCall::setInt16(std::size_t index, std::int16_t value) const {
  VARIANT& passed = argument(index);
  if (V_VT(&passed) == (VT_I2 | VT_BYREF) && V_I2REF(&passed)) *V_I2REF(&passed) = value;
}

void DispatchCall::returnText(StringView value) const {
  // A caller that wants no result passes null, and the member has still run.
  if (!result_) return;
  BSTR text = win32::newBstr(value);
  if (!text) throw std::bad_alloc();
  // The type is set only once the string exists; otherwise Invoke's VariantClear after a failed
  // allocation would free a pointer that was never set.
  V_VT(result_) = VT_BSTR;
  V_BSTR(result_) = text;
}

void DispatchCall::returnInt32(std::int32_t value) const {
  if (!result_) return;
  V_VT(result_) = VT_I4;
  V_I4(result_) = value;
}

void DispatchCall::returnBool(bool value) const {
  if (!result_) return;
  V_VT(result_) = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool cannot be stored directly.
  V_BOOL(result_) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void DispatchCall::returnDispatch(IDispatch* value) const {
  if (!result_) return;
  V_VT(result_) = VT_DISPATCH;
  V_DISPATCH(result_) = value;
  if (value) value->AddRef();
}

HRESULT HostDispatch::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
  } else {
    *object = otherInterface(iid);
  }
  if (!*object) return E_NOINTERFACE;
  // The one reference for the caller is counted here, so otherInterface must return its pointer
  // without adding another.
  AddRef();
  return S_OK;
}

ULONG HostDispatch::AddRef() { return InterlockedIncrement(&ref_); }

ULONG HostDispatch::Release() {
  // The count is kept in a local because ref_ is gone after the delete. It starts at 1, the
  // creator's reference.
  const ULONG left = InterlockedDecrement(&ref_);
  if (left == 0) delete this;
  return left;
}

HRESULT HostDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT HostDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT HostDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  // Ids not resolved below stay unknown: with a count of 2 and a known member, ids[0] gets its id
  // and ids[1] keeps DISPID_UNKNOWN.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  try {
    const String wanted = foldCase(win32::toString(names[0], names[0] ? wcslen(names[0]) : 0));
    for (std::size_t i = 0; i < memberCount_; ++i) {
      const auto& member = members_[i];
      if (foldCase(win32::toString(member.name, wcslen(member.name))) == wanted) {
        ids[0] = member.id;
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // members take no named arguments
      }
    }
    return DISP_E_UNKNOWNNAME;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

const DispatchMember* HostDispatch::findMember(DISPID id) const {
  for (std::size_t i = 0; i < memberCount_; ++i) {
    if (members_[i].id == id) return &members_[i];
  }
  return nullptr;
}

HRESULT HostDispatch::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                             VARIANT* result, EXCEPINFO* exception, UINT* badArgument) {
  // Done before any return, so the caller gets an empty variant on early failures and the handlers
  // below can clear it.
  if (result) VariantInit(result);
  const DispatchMember* found = findMember(member);
  // One shared kind is enough: flags of method and get together (3) match a get-only member (2).
  if (!found || (flags & found->kinds) == 0) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{};
  DISPPARAMS& given = parameters ? *parameters : none;
  if (given.cArgs != 0 && !given.rgvarg) return E_INVALIDARG;
  if (!namedArgumentsFit(flags, given)) return DISP_E_NONAMEDARGS;
  try {
    // The flags are cut down to the kinds the member allows, so isPut is true only for a member
    // that can be put.
    DispatchCall call(member, flags & found->kinds, given, result);
    invoke(call);
    return S_OK;
  } catch (const BadCall& bad) {
    if (bad.namesArgument && badArgument) {
      *badArgument = static_cast<UINT>(given.cArgs - 1 - bad.naturalIndex);
    }
    return bad.result;
  } catch (const Error& error) {
    // A member may fail after setting its result; clearing releases it so that the caller does not
    // see a value beside an error.
    if (result) VariantClear(result);
    if (exception) win32::fillExcepInfo(*exception, error);
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    if (result) VariantClear(result);
    return E_OUTOFMEMORY;
  } catch (...) {
    if (result) VariantClear(result);
    return E_UNEXPECTED;
  }
}

}  // namespace scrivlet::studio
