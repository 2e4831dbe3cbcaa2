#pragma once
// A small in-process stand-in for the IDE's objects, for tests that drive Scrivlet.dll
// through COM: IDispatch objects whose members are a table of handlers, the application
// with its connection point for ApplicationEvents, and a record of the calls made.
//   auto app = FakeApplication::create(folder);
//   addin->OnConnection(app->dispatch(), VARIANT_TRUE, 7, &ok);
//   app->calls  == {"get Debugger", "SetAddInInfo", "AddCommand Scrivlet", ...}
//   app->fire(3)                      // BeforeApplicationShutDown to every advised sink

#include <windows.h>

#include <ole2.h>
#include <ocidl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/variant.h"

namespace scrivlet::win32::testing {

// Arguments in their natural order; the handler fills the result or throws Error, which
// the caller receives as DISP_E_EXCEPTION with EXCEPINFO.
using FakeMember = std::function<void(std::vector<VARIANT*>& arguments, VARIANT* result)>;

class FakeDispatch : public IDispatch {
 public:
  static ComPtr<FakeDispatch> create();

  // Members answer the flags they are given for: DISPATCH_PROPERTYGET, _PUT, _METHOD.
  void member(const std::wstring& name, WORD flags, FakeMember handler);
  IDispatch* dispatch() { return this; }
  std::vector<std::string> calls;  // "get Text", "put Text", "call SelectLine", ...

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override;

 protected:
  FakeDispatch() = default;
  virtual ~FakeDispatch() = default;

 private:
  struct Entry {
    std::wstring name;
    WORD flags;
    FakeMember handler;
  };
  LONG ref_ = 1;
  std::vector<Entry> members_;  // dispatch id = position + 1
};

class FakeApplication final : public FakeDispatch, public IConnectionPointContainer, public IConnectionPoint {
 public:
  static ComPtr<FakeApplication> create(const std::wstring& path);

  ComPtr<IDispatch> activeDocument;                 // ActiveDocument; none when empty
  ComPtr<FakeDispatch> debugger = FakeDispatch::create();
  ComPtr<IDispatch> commands;                       // what SetAddInInfo was given
  LONG addInInfoHandle = 0;
  std::vector<std::wstring> output;                 // PrintToOutputWindow lines
  std::optional<Error> outputFailure;               // thrown by PrintToOutputWindow when set

  std::size_t sinkCount() const { return sinks_.size(); }
  // Invokes `id` on every advised sink; the first failure with its EXCEPINFO.
  HRESULT fire(DISPID id, EXCEPINFO* exception = nullptr);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return FakeDispatch::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return FakeDispatch::Release(); }

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

 private:
  explicit FakeApplication(const std::wstring& path);
  ~FakeApplication() override = default;

  std::map<DWORD, ComPtr<IDispatch>> sinks_;
  DWORD nextCookie_ = 1;
};

}  // namespace scrivlet::win32::testing
