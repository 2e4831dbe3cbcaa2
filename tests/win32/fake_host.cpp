#include "tests/win32/fake_host.h"

#include <olectl.h>

#include "platform/win32/bstr.h"
#include "platform/win32/com_error.h"
#include "resources/scrivlet.h"

namespace scrivlet::win32::testing {
namespace {

std::string narrowName(const std::wstring& name) { return toUtf8(toString(name.c_str(), name.size())); }

const char* verb(WORD flags) {
  if (flags & DISPATCH_PROPERTYGET) return "get ";
  if (flags & DISPATCH_PROPERTYPUT) return "put ";
  return "call ";
}

}  // namespace

ComPtr<FakeDispatch> FakeDispatch::create() { return ComPtr<FakeDispatch>::adopt(new FakeDispatch); }

void FakeDispatch::member(const std::wstring& name, WORD flags, FakeMember handler) {
  members_.push_back({name, flags, std::move(handler)});
}

HRESULT FakeDispatch::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG FakeDispatch::AddRef() { return InterlockedIncrement(&ref_); }

ULONG FakeDispatch::Release() {
  const ULONG left = InterlockedDecrement(&ref_);
  if (left == 0) delete this;
  return left;
}

HRESULT FakeDispatch::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT FakeDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT FakeDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (count != 1) return E_INVALIDARG;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].name == names[0]) {
      ids[0] = static_cast<DISPID>(i + 1);
      return S_OK;
    }
  }
  ids[0] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT FakeDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO* exception, UINT*) {
  if (id < 1 || static_cast<std::size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
  auto& entry = members_[static_cast<std::size_t>(id - 1)];
  if (!(entry.flags & flags)) return DISP_E_MEMBERNOTFOUND;
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  if (put && (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
    return DISP_E_PARAMNOTOPTIONAL;
  }
  if (!put && parameters->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  calls.push_back(verb(flags) + narrowName(entry.name));
  std::vector<VARIANT*> arguments;
  for (UINT i = parameters->cArgs; i > 0; --i) arguments.push_back(&parameters->rgvarg[i - 1]);
  Variant scratch;
  try {
    entry.handler(arguments, result ? result : scratch.get());
    return S_OK;
  } catch (const Error& error) {
    if (exception) fillExcepInfo(*exception, error);
    return DISP_E_EXCEPTION;
  }
}

ComPtr<FakeApplication> FakeApplication::create(const std::wstring& path) {
  return ComPtr<FakeApplication>::adopt(new FakeApplication(path));
}

FakeApplication::FakeApplication(const std::wstring& path) {
  member(L"Path", DISPATCH_PROPERTYGET, [path](auto&, VARIANT* result) {
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(path.c_str(), static_cast<UINT>(path.size()));
  });
  member(L"ActiveDocument", DISPATCH_PROPERTYGET, [this](auto&, VARIANT* result) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = ComPtr<IDispatch>(activeDocument).detach();
  });
  member(L"Debugger", DISPATCH_PROPERTYGET, [this](auto&, VARIANT* result) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = ComPtr<IDispatch>(debugger->dispatch()).detach();
  });
  member(L"PrintToOutputWindow", DISPATCH_METHOD, [this](auto& arguments, VARIANT*) {
    if (outputFailure) throw *outputFailure;
    const auto line = asString(*arguments.at(0));
    output.push_back(toWide(line));
  });
  member(L"SetAddInInfo", DISPATCH_METHOD, [this](auto& arguments, VARIANT*) {
    addInInfoHandle = asInt32(*arguments.at(0));
    commands = asDispatch(*arguments.at(1));
    calls.back() += " " + std::to_string(asInt32(*arguments.at(2))) + " " +
                    std::to_string(asInt32(*arguments.at(3))) + " " + std::to_string(asInt32(*arguments.at(4)));
  });
  member(L"AddCommand", DISPATCH_METHOD, [this](auto& arguments, VARIANT* result) {
    calls.back() += " " + toUtf8(asString(*arguments.at(0))) + "|" + toUtf8(asString(*arguments.at(1))) + " " +
                    std::to_string(asInt32(*arguments.at(2))) + " " + std::to_string(asInt32(*arguments.at(3)));
    V_VT(result) = VT_BOOL;
    V_BOOL(result) = VARIANT_TRUE;
  });
  member(L"AddCommandBarButton", DISPATCH_METHOD, [this](auto& arguments, VARIANT*) {
    calls.back() += " " + std::to_string(asInt32(*arguments.at(0))) + " " + toUtf8(asString(*arguments.at(1))) +
                    " " + std::to_string(asInt32(*arguments.at(2)));
  });
}

HRESULT FakeApplication::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
    *object = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  return FakeDispatch::QueryInterface(iid, object);
}

HRESULT FakeApplication::fire(DISPID id, EXCEPINFO* exception) {
  const auto advised = sinks_;  // a handler may unadvise
  for (const auto& [cookie, sink] : advised) {
    DISPPARAMS none{};
    const HRESULT outcome = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                                         exception, nullptr);
    if (FAILED(outcome)) return outcome;
  }
  return S_OK;
}

HRESULT FakeApplication::EnumConnectionPoints(IEnumConnectionPoints** points) {
  *points = nullptr;
  return E_NOTIMPL;
}

HRESULT FakeApplication::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  *point = nullptr;
  if (!IsEqualIID(iid, DIID_ApplicationEvents)) return CONNECT_E_NOCONNECTION;
  *point = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT FakeApplication::GetConnectionInterface(IID* iid) {
  *iid = DIID_ApplicationEvents;
  return S_OK;
}

HRESULT FakeApplication::GetConnectionPointContainer(IConnectionPointContainer** container) {
  *container = static_cast<IConnectionPointContainer*>(this);
  AddRef();
  return S_OK;
}

HRESULT FakeApplication::Advise(IUnknown* sink, DWORD* cookie) {
  ComPtr<IDispatch> events;
  if (FAILED(sink->QueryInterface(DIID_ApplicationEvents, events.putVoid()))) return CONNECT_E_CANNOTCONNECT;
  *cookie = nextCookie_++;
  sinks_[*cookie] = events;
  calls.push_back("Advise");
  return S_OK;
}

HRESULT FakeApplication::Unadvise(DWORD cookie) {
  calls.push_back("Unadvise");
  return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT FakeApplication::EnumConnections(IEnumConnections** connections) {
  *connections = nullptr;
  return E_NOTIMPL;
}

}  // namespace scrivlet::win32::testing
