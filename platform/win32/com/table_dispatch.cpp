// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/table_dispatch.h"

#include <new>
#include <optional>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/entry_barrier.h"

namespace scrivlet::win32 {
namespace {

// A call that does not fit its member: the HRESULT Invoke answers, and for a bad value
// the index of that argument in DISPPARAMS (which holds them last first).
struct BadCall {
  HRESULT result;
  std::size_t naturalIndex = 0;
  bool namesArgument = false;
};

bool namedArgumentsFit(WORD flags, const DISPPARAMS& parameters) {
  if (parameters.cNamedArgs == 0) return true;
  return (flags & DISPATCH_PROPERTYPUT) && parameters.cNamedArgs == 1 &&
         parameters.rgdispidNamedArgs && parameters.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

const DispatchMember* findMember(DispatchMembers members, DISPID id) {
  for (const auto& member : members) {
    if (member.id == id) return &member;
  }
  return nullptr;
}

}  // namespace

void DispatchCall::expectArguments(std::size_t count) const {
  if (parameters_.cArgs != count) throw BadCall{DISP_E_BADPARAMCOUNT};
}

VARIANT& DispatchCall::argument(std::size_t index) const {
  if (index >= parameters_.cArgs) throw BadCall{DISP_E_BADPARAMCOUNT};
  return parameters_.rgvarg[parameters_.cArgs - 1 - index];
}

Variant DispatchCall::coerced(std::size_t index, VARTYPE type) const {
  Variant converted;
  const HRESULT outcome = VariantChangeType(converted.get(), &argument(index), 0, type);
  if (outcome == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(outcome)) {
    throw BadCall{outcome == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH, index, true};
  }
  return converted;
}

String DispatchCall::text(std::size_t index) const { return toString(V_BSTR(coerced(index, VT_BSTR).get())); }

std::int32_t DispatchCall::int32(std::size_t index) const { return V_I4(coerced(index, VT_I4).get()); }

std::int16_t DispatchCall::int16(std::size_t index) const { return V_I2(coerced(index, VT_I2).get()); }

ComPtr<IDispatch> DispatchCall::dispatch(std::size_t index) const {
  return ComPtr<IDispatch>(V_DISPATCH(coerced(index, VT_DISPATCH).get()));
}

void DispatchCall::setInt16(std::size_t index, std::int16_t value) const {
  VARIANT& passed = argument(index);
  if (V_VT(&passed) == (VT_I2 | VT_BYREF) && V_I2REF(&passed)) *V_I2REF(&passed) = value;
}

void DispatchCall::returnText(StringView value) const {
  V_BSTR(&result_) = Bstr(value).detach();
  V_VT(&result_) = VT_BSTR;
}

void DispatchCall::returnInt32(std::int32_t value) const {
  V_VT(&result_) = VT_I4;
  V_I4(&result_) = value;
}

void DispatchCall::returnBool(bool value) const {
  V_VT(&result_) = VT_BOOL;
  V_BOOL(&result_) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void DispatchCall::returnDispatch(IDispatch* value) const {
  V_VT(&result_) = VT_DISPATCH;
  V_DISPATCH(&result_) = ComPtr<IDispatch>(value).detach();
}

HRESULT MemberDispatcher::typeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT MemberDispatcher::typeInfo(UINT, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT MemberDispatcher::idsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (count == 0) return S_OK;
  HRESULT found = DISP_E_UNKNOWNNAME;
  const HRESULT outcome = vtableBarrier(IID_IDispatch, [&] {
    const String wanted = foldCase(toString(names[0], names[0] ? wcslen(names[0]) : 0));
    for (const auto& member : members()) {
      if (foldCase(toString(member.name, wcslen(member.name))) == wanted) {
        ids[0] = member.id;
        found = count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // members take no named arguments
        return;
      }
    }
  });
  return FAILED(outcome) ? outcome : found;
}

HRESULT MemberDispatcher::invokeMember(void*, DISPID member, WORD flags, DISPPARAMS* parameters,
                                       VARIANT* result, EXCEPINFO* exception, UINT* badArgument) {
  if (result) VariantInit(result);
  const DispatchMember* found = findMember(members(), member);
  if (!found) return unlistedMember(member);
  if ((flags & found->kinds) == 0) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{};
  DISPPARAMS& given = parameters ? *parameters : none;
  if (given.cArgs != 0 && !given.rgvarg) return E_INVALIDARG;
  if (!namedArgumentsFit(flags, given)) return DISP_E_NONAMEDARGS;

  Variant scratch;
  DispatchCall call(member, flags & found->kinds, given, result ? *result : *scratch.get());
  std::optional<BadCall> misfit;
  HRESULT outcome = dispatchBarrier(exception, [&] {
    try {
      invoke(call);
    } catch (const BadCall& bad) {
      misfit = bad;
    }
  });
  if (misfit) {
    outcome = misfit->result;
    if (misfit->namesArgument && badArgument) {
      *badArgument = static_cast<UINT>(given.cArgs - 1 - misfit->naturalIndex);
    }
  }
  if (FAILED(outcome)) VariantClear(&call.result());
  return outcome;
}

}  // namespace scrivlet::win32
