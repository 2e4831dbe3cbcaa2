// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// An owning COM interface pointer: copies AddRef, destruction Releases.
//   ComPtr<IDispatch> d(raw);          // shares raw (AddRef)
//   auto t = ComPtr<ITypeLib>::adopt(p); // takes over a reference already counted
//   LoadTypeLibEx(path, REGKIND_NONE, lib.put());  // put() releases what was held first

#include <windows.h>

#include <ole2.h>

#include <cstddef>
#include <utility>

namespace scrivlet::win32 {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  explicit ComPtr(T* shared) : p_(shared) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~ComPtr() { reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  static ComPtr adopt(T* counted) {
    ComPtr taken;
    taken.p_ = counted;
    return taken;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }

  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T* detach() { return std::exchange(p_, nullptr); }

  // Another interface of the same object, or an empty pointer.
  template <class U>
  ComPtr<U> query(REFIID iid) const {
    ComPtr<U> other;
    if (p_) p_->QueryInterface(iid, other.putVoid());
    return other;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace scrivlet::win32
