#include "tests/win32/fake_host.h"

#include <olectl.h>

#include <gtest/gtest.h>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/server_identity.h"

namespace scrivlet::win32::testing {
namespace {

constexpr std::size_t kDispatchSlots = 7;  // IUnknown's three, then IDispatch's four

std::string narrowName(const std::wstring& name) { return toUtf8(toString(name.c_str(), name.size())); }

const char* verb(WORD flags) {
  if (flags & DISPATCH_PROPERTYGET) return "get ";
  if (flags & DISPATCH_PROPERTYPUT) return "put ";
  return "call ";
}

std::string decimalOf(const VARIANT& value) { return std::to_string(asInt32(value)); }

// Calls the stdcall function `slot` with `count` 32-bit words, words[0] pushed last (so
// first on the stack), and stores in *imbalance how far ESP stands after the call from
// where it stood before the pushes (0 when the callee took exactly its arguments). ESP is
// restored from EBP, so an unbalanced callee does not harm the caller.
extern "C" __attribute__((naked)) HRESULT __cdecl callStdcall(void* /*slot*/, const DWORD* /*words*/,
                                                          DWORD /*count*/, LONG* /*imbalance*/) {
  asm(R"(
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    leal -12(%ebp), %edx
    subl %edx, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");
}

DWORD wordOf(const VARIANT& argument) {
  if (V_VT(&argument) == VT_DISPATCH) return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(V_DISPATCH(&argument)));
  return static_cast<DWORD>(asInt32(argument));
}

}  // namespace

HRESULT invokeEvent(IDispatch* sink, DISPID id, const EventArguments& arguments, EXCEPINFO* exception) {
  std::vector<VARIANTARG> reversed;  // DISPPARAMS holds them last first
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(**it);
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, exception,
                      nullptr);
}

HRESULT callEventSlot(IDispatch* sink, DISPID id, const EventArguments& arguments) {
  std::vector<DWORD> words{static_cast<DWORD>(reinterpret_cast<UINT_PTR>(sink))};
  for (const VARIANT* argument : arguments) words.push_back(wordOf(*argument));
  void** slots = *reinterpret_cast<void***>(sink);
  LONG imbalance = 0;
  const HRESULT outcome = callStdcall(slots[kDispatchSlots + static_cast<std::size_t>(id) - 1],
                                              words.data(), static_cast<DWORD>(words.size()), &imbalance);
  EXPECT_EQ(imbalance, 0) << "the slot of event " << id << " left the stack " << imbalance
                          << " bytes off (negative: it took too few)";
  return outcome;
}

void FakeMembers::member(const std::wstring& name, WORD flags, FakeMember handler) {
  entries_.push_back({name, std::move(handler)});
  table_.push_back({entries_.back().name.c_str(), static_cast<DISPID>(table_.size() + 1), flags});
}

void FakeMembers::invoke(DispatchCall& call) {
  auto& entry = entries_[static_cast<std::size_t>(call.id() - 1)];
  calls.push_back(verb(call.kind()) + narrowName(entry.name));
  entry.handler(call);
}

FakeApplication::FakeApplication(const std::wstring& path) {
  member(L"Path", DISPATCH_PROPERTYGET, [path](DispatchCall& call) { call.returnText(toString(path.c_str(), path.size())); });
  member(L"ActiveDocument", DISPATCH_PROPERTYGET, [this](DispatchCall& call) { call.returnDispatch(activeDocument.get()); });
  member(L"Debugger", DISPATCH_PROPERTYGET, [this](DispatchCall& call) {
    throwIfFailed(VariantCopy(&call.result(), debugger.get()));
  });
  member(L"PrintToOutputWindow", DISPATCH_METHOD, [this](DispatchCall& call) {
    if (outputFailure) throw *outputFailure;
    output.push_back(toWide(asString(call.argument(0))));
  });
  member(L"SetAddInInfo", DISPATCH_METHOD, [this](DispatchCall& call) {
    addInInfoHandle = asInt32(call.argument(0));
    commands = asDispatch(call.argument(1));
    calls.back() += " " + decimalOf(call.argument(2)) + " " + decimalOf(call.argument(3)) + " " +
                    decimalOf(call.argument(4));
  });
  member(L"AddCommand", DISPATCH_METHOD, [this](DispatchCall& call) {
    calls.back() += " " + toUtf8(asString(call.argument(0))) + "|" + toUtf8(asString(call.argument(1))) +
                    " " + decimalOf(call.argument(2)) + " " + decimalOf(call.argument(3));
    if (addCommandFailure) throw *addCommandFailure;
    throwIfFailed(VariantCopy(&call.result(), addCommandResult.get()));
  });
  member(L"AddCommandBarButton", DISPATCH_METHOD, [this](DispatchCall& call) {
    calls.back() += " " + decimalOf(call.argument(0)) + " " + toUtf8(asString(call.argument(1))) + " " +
                    decimalOf(call.argument(2));
  });
}

HRESULT FakeApplication::fire(DISPID id, EXCEPINFO* exception, const EventArguments& arguments) {
  const auto advised = sinks_;  // a handler may unadvise
  for (const auto& [cookie, sink] : advised) {
    const HRESULT outcome = invokeEvent(sink.get(), id, arguments, exception);
    if (FAILED(outcome)) return outcome;
  }
  return S_OK;
}

HRESULT FakeApplication::fireThroughVtable(DISPID id, const EventArguments& arguments) {
  const auto advised = sinks_;
  for (const auto& [cookie, sink] : advised) {
    const HRESULT outcome = callEventSlot(sink.get(), id, arguments);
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
