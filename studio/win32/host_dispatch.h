// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The base of the host's IDispatch objects (application, document, selection, debugger):
// members found by name without regard to case, no type information, and Invoke as an
// exception barrier. A member's Error goes back as DISP_E_EXCEPTION with EXCEPINFO; a call
// that does not fit the member (argument count, a value that will not coerce) gets the
// HRESULT IDispatch has for it.
//   constexpr DispatchMember kMembers[] = {{L"Text", 0, kGet | kPut}, {L"Cancel", 3, kMethod}};
//   void HostSelection::invoke(DispatchCall& call) {
//     if (call.id() == 3) { call.expectArguments(0); selection_->Cancel(); }
//   }

#include <oaidl.h>

#include <cstddef>
#include <cstdint>

#include "core/text.h"
#include "platform/win32/variant.h"

namespace scrivlet::studio {

// How a member may be invoked: a combination of these.
inline constexpr WORD kMethod = DISPATCH_METHOD;
inline constexpr WORD kGet = DISPATCH_PROPERTYGET;
inline constexpr WORD kPut = DISPATCH_PROPERTYPUT;

struct DispatchMember {
  const wchar_t* name;
  DISPID id;
  WORD kinds;
};

// One Invoke of a member: its arguments in their natural order and its result.
class DispatchCall {
 public:
  DispatchCall(DISPID id, WORD flags, DISPPARAMS& parameters, VARIANT* result)
      : id_(id), flags_(flags), parameters_(parameters), result_(result) {}

  DISPID id() const { return id_; }
  bool isPut() const { return (flags_ & DISPATCH_PROPERTYPUT) != 0; }

  // DISP_E_BADPARAMCOUNT unless the call passes exactly `count` arguments.
  void expectArguments(std::size_t count) const;

  // The argument at `index` (0 is the first), coerced; DISP_E_TYPEMISMATCH or
  // DISP_E_OVERFLOW for one that does not coerce.
  String text(std::size_t index) const;
  std::int32_t int32(std::size_t index) const;
  std::int16_t int16(std::size_t index) const;
  win32::ComPtr<IDispatch> dispatch(std::size_t index) const;  // may be empty
  // Writes back through an argument passed as VT_I2 | VT_BYREF; others stay as they are.
  void setInt16(std::size_t index, std::int16_t value) const;

  void returnText(StringView value) const;
  void returnInt32(std::int32_t value) const;
  void returnBool(bool value) const;
  void returnDispatch(IDispatch* value) const;  // AddRefs it; null is a valid result

 private:
  VARIANT& argument(std::size_t index) const;
  win32::Variant coerced(std::size_t index, VARTYPE type) const;

  DISPID id_;
  WORD flags_;
  DISPPARAMS& parameters_;
  VARIANT* result_;
};

class HostDispatch : public IDispatch {
 public:
  HostDispatch(const HostDispatch&) = delete;
  HostDispatch& operator=(const HostDispatch&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override;

 protected:
  template <std::size_t N>
  explicit HostDispatch(const DispatchMember (&members)[N]) : members_(members), memberCount_(N) {}
  HostDispatch() = default;  // an object without members
  virtual ~HostDispatch() = default;

  // Runs the member; the call's id and kind have been checked against the table.
  virtual void invoke(DispatchCall& call) = 0;
  // Another interface of the object than IUnknown and IDispatch, or nullptr.
  virtual void* otherInterface(REFIID) { return nullptr; }

 private:
  const DispatchMember* findMember(DISPID id) const;

  const DispatchMember* members_ = nullptr;
  std::size_t memberCount_ = 0;
  LONG ref_ = 1;
};

}  // namespace scrivlet::studio
