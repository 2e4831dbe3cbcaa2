// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/class_factory.h"

#include "platform/win32/com/com_object.h"
#include "platform/win32/server_module.h"

namespace scrivlet::win32 {
namespace {

class ClassFactory final : public ComObject<ClassFactory, IClassFactory> {
 public:
  static constexpr InterfaceEntry<ClassFactory> kInterfaces[] = {
      answer<IClassFactory>(IID_IUnknown),
      answer<IClassFactory>(IID_IClassFactory),
  };

  explicit ClassFactory(CreateFunction create) : create_(create) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    lockServer(lock != FALSE);
    return S_OK;
  }

 private:
  ServerReference server_;
  CreateFunction create_;
};

}  // namespace

HRESULT createClassFactory(CreateFunction create, REFIID iid, void** object) {
  return ClassFactory::create(iid, object, create);
}

}  // namespace scrivlet::win32
