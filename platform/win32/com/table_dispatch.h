// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// IDispatch from a table of members, without type information: names found without regard
// to case, Invoke behind the entry barrier. A member's Error goes back as DISP_E_EXCEPTION
// with EXCEPINFO; a call that does not fit the member (argument count, a value that will
// not coerce) gets the HRESULT IDispatch has for it, and a dispatch id the table does not
// hold gets unlistedMember's answer.
//   constexpr DispatchMember kMembers[] = {{L"Text", 0, kGet | kPut}, {L"Cancel", 3, kMethod}};
//   class HostSelection final : public ComObject<HostSelection, TableDispatch<>> {
//     DispatchMembers members() const override { return kMembers; }
//     void invoke(DispatchCall& call) override {
//       if (call.id() == 3) { call.expectArguments(0); selection_->Cancel(); }
//     }
//   };
// TableDispatch<I> implements the IDispatch members of I, an interface derived from IDispatch.

#include <oaidl.h>

#include <cstddef>
#include <cstdint>

#include "core/text.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/com/dispatch_interface.h"
#include "platform/win32/com/variant.h"

namespace scrivlet::win32 {

// How a member may be invoked: a combination of these.
inline constexpr WORD kMethod = DISPATCH_METHOD;
inline constexpr WORD kGet = DISPATCH_PROPERTYGET;
inline constexpr WORD kPut = DISPATCH_PROPERTYPUT;

struct DispatchMember {
  const wchar_t* name;
  DISPID id;
  WORD kinds;
};

class DispatchMembers {
 public:
  DispatchMembers() = default;
  DispatchMembers(const DispatchMember* first, std::size_t count) : first_(first), count_(count) {}
  template <std::size_t N>
  DispatchMembers(const DispatchMember (&table)[N]) : first_(table), count_(N) {}

  const DispatchMember* begin() const { return first_; }
  const DispatchMember* end() const { return first_ + count_; }

 private:
  const DispatchMember* first_ = nullptr;
  std::size_t count_ = 0;
};

// One Invoke of a member: its arguments in their natural order and its result.
class DispatchCall {
 public:
  DispatchCall(DISPID id, WORD kind, DISPPARAMS& parameters, VARIANT& result)
      : id_(id), kind_(kind), parameters_(parameters), result_(result) {}

  DISPID id() const { return id_; }
  WORD kind() const { return kind_; }  // the invoke flags the member answers to
  bool isPut() const { return (kind_ & DISPATCH_PROPERTYPUT) != 0; }

  std::size_t argumentCount() const { return parameters_.cArgs; }
  // DISP_E_BADPARAMCOUNT unless the call passes exactly `count` arguments.
  void expectArguments(std::size_t count) const;
  // The argument at `index` (0 is the first) as passed; DISP_E_BADPARAMCOUNT beyond the last.
  VARIANT& argument(std::size_t index) const;

  // The argument at `index`, coerced; DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW for one that
  // does not coerce.
  String text(std::size_t index) const;
  std::int32_t int32(std::size_t index) const;
  std::int16_t int16(std::size_t index) const;
  ComPtr<IDispatch> dispatch(std::size_t index) const;  // may be empty
  // Writes back through an argument passed as VT_I2 | VT_BYREF; others stay as they are.
  void setInt16(std::size_t index, std::int16_t value) const;

  // The caller's result (a scratch one when it asked for none), VT_EMPTY until set.
  VARIANT& result() const { return result_; }
  void returnText(StringView value) const;
  void returnInt32(std::int32_t value) const;
  void returnBool(bool value) const;
  void returnDispatch(IDispatch* value) const;  // AddRefs it; null is a valid result

 private:
  Variant coerced(std::size_t index, VARTYPE type) const;

  DISPID id_;
  WORD kind_;
  DISPPARAMS& parameters_;
  VARIANT& result_;
};

// What TableDispatch does, apart from the interface it implements (dispatch_interface.h).
class MemberDispatcher {
 public:
  MemberDispatcher() = default;
  MemberDispatcher(const MemberDispatcher&) = delete;
  MemberDispatcher& operator=(const MemberDispatcher&) = delete;

 protected:
  ~MemberDispatcher() = default;

  virtual DispatchMembers members() const = 0;
  // Runs the member; the call's id and kind have been checked against the table.
  virtual void invoke(DispatchCall& call) = 0;
  // Invoke's answer for a dispatch id that the table does not hold.
  virtual HRESULT unlistedMember(DISPID) { return DISP_E_MEMBERNOTFOUND; }

  HRESULT typeInfoCount(UINT* count);  // 0: no type information
  HRESULT typeInfo(UINT index, ITypeInfo** info);
  HRESULT idsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
  HRESULT invokeMember(void* self, DISPID member, WORD flags, DISPPARAMS* parameters,
                       VARIANT* result, EXCEPINFO* exception, UINT* badArgument);
};

template <class Interface = IDispatch>
using TableDispatch = DispatchInterface<Interface, MemberDispatcher>;

}  // namespace scrivlet::win32
