// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// The one base of every COM object here: it counts references, deletes the object with the
// last one, and answers QueryInterface from the object's table of interfaces (kInterfaces,
// first match wins; the IUnknown row fixes the object's identity).
//   class Point final : public ComObject<Point, IConnectionPoint, ISupportErrorInfo> {
//    public:
//     static constexpr InterfaceEntry<Point> kInterfaces[] = {
//         answer<IConnectionPoint>(IID_IUnknown), answer<IConnectionPoint>(IID_IConnectionPoint),
//         answer<ISupportErrorInfo>(IID_ISupportErrorInfo)};
//     ...the interfaces' own methods...
//   };
//   auto point = Point::make(args);                 // ComPtr<Point>, one reference; throws
//   Point::create(IID_IConnectionPoint, &p, args);  // E_NOINTERFACE, E_OUTOFMEMORY, ... or S_OK
// Bases may be interfaces or classes that implement part of one (TableDispatch<>); the
// object's destructor is not virtual, so the interfaces' vtables hold their own slots only.

#include <windows.h>

#include <ole2.h>

#include <utility>

#include "platform/win32/com/com_ptr.h"
#include "platform/win32/com/entry_barrier.h"

namespace scrivlet::win32 {

// One row of an object's interface table: the identity asked for and how the object's
// pointer of that interface is reached.
template <class Object>
struct InterfaceEntry {
  const IID* iid;
  void* (*reach)(Object& object);
};

template <class Derived, class... Bases>
class ComObject : public Bases... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) final {
    if (!object) return E_POINTER;
    for (const auto& entry : Derived::kInterfaces) {
      if (IsEqualIID(iid, *entry.iid)) {
        *object = entry.reach(static_cast<Derived&>(*this));
        AddRef();
        return S_OK;
      }
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() final { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() final {
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  template <class... Args>
  static ComPtr<Derived> make(Args&&... args) {
    return ComPtr<Derived>::adopt(new Derived(std::forward<Args>(args)...));
  }

  // A new object asked for `iid`, as a class object makes one; the failure with error info.
  template <class... Args>
  static HRESULT create(REFIID iid, void** object, Args&&... args) noexcept {
    if (!object) return E_POINTER;
    *object = nullptr;
    try {
      return make(std::forward<Args>(args)...)->QueryInterface(iid, object);
    } catch (...) {
      return reportCurrentError(iid);
    }
  }

 protected:
  ComObject() = default;
  ~ComObject() = default;

  template <class Interface>
  static constexpr InterfaceEntry<Derived> answer(const IID& iid) {
    return {&iid, &interfaceOf<Interface>};
  }

 private:
  template <class Interface>
  static void* interfaceOf(Derived& object) {
    return static_cast<Interface*>(&object);
  }

  LONG references_ = 1;
};

}  // namespace scrivlet::win32
