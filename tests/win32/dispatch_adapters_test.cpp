// The add-in's calls by name on the IDE's objects: arguments in order, property
// assignment, counts by reference, and errors both ways as Scrivlet.dll and its hosts
// agree (com_error.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/dispatch_caller.h"
#include "platform/win32/dispatch_document.h"
#include "platform/win32/dispatch_selection.h"
#include "platform/win32/runtime_errors.h"
#include "platform/win32/server_identity.h"
#include "tests/win32/fake_host.h"

namespace scrivlet::win32::testing {
namespace {

using ::testing::ElementsAre;

struct Caught {
  std::int32_t number = 0;
  String source;
  String description;
};

// Runs the call and flattens the Error it throws into plain values, so a row can be compared field
// by field. When nothing is thrown the number stays 0 and the description reads "<no error>". An
// exception of another type passes through and fails the test.
template <class Call>
Caught caught(Call call) {
  Caught error;
  try {
    call();
    error.description = u"<no error>";
  } catch (const Error& raised) {
    error = {raised.number(), raised.source(), raised.description()};
  }
  return error;
}

// Positive numbers travel in the low 16 bits of 0x800A0000: 429 is 0x1AD, so it becomes
// 0x800A01AD, and 65535 fills the whole field. Negative numbers are already failure HRESULTs and
// must pass unchanged both ways.
TEST(ComError, NumbersBecomeResultsAndComeBack) {
  const struct {
    std::int32_t number;
    HRESULT vtable;
  } rows[] = {
      {6, static_cast<HRESULT>(0x800A0006)},
      {429, static_cast<HRESULT>(0x800A01AD)},
      {65535, static_cast<HRESULT>(0x800AFFFF)},
      {E_ACCESSDENIED, E_ACCESSDENIED},
      {-2147221504 + 513, -2147221504 + 513},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(vtableResult(Error(row.number, u"s", u"d")), row.vtable);
    EXPECT_EQ(errorNumber(row.vtable), row.number > 0 ? row.number : row.vtable);
  }
}

// wCode is a 16-bit WORD, so 65535 is the last number it can hold. 65536 and negative values go in
// scode with wCode 0. Zero leaves both fields 0 and still comes back as 0.
TEST(ComError, ExcepInfoCarriesSmallNumbersInTheCodeAndTheRestInTheScode) {
  const struct {
    std::int32_t number;
    WORD code;
    SCODE scode;
  } rows[] = {
      {1, 1, 0}, {65535, 65535, 0}, {65536, 0, 65536}, {0, 0, 0}, {E_FAIL, 0, E_FAIL},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXCEPINFO info{};
    fillExcepInfo(info, Error(row.number, u"Source", u"Description"));
    EXPECT_EQ(info.wCode, row.code);
    EXPECT_EQ(info.scode, row.scode);
    // The strings have to be read before errorFromExcepInfo runs, because that call frees them and
    // clears the field, as the last check shows.
    EXPECT_EQ(toString(info.bstrSource), u"Source");
    EXPECT_EQ(toString(info.bstrDescription), u"Description");
    const auto back = errorFromExcepInfo(info);
    EXPECT_EQ(back.number(), row.number);
    EXPECT_EQ(back.source(), u"Source");
    EXPECT_EQ(back.description(), u"Description");
    EXPECT_EQ(info.bstrSource, nullptr) << "freed";
  }
}

// Source and description are filled in separately, and only where they are empty: error 76 keeps
// its source "Runtime" but gains "Path not found". A number with no text of its own, such as
// E_FAIL, gets the general application-defined message.
TEST(RuntimeErrors, AnErrorWithoutTextGetsTheRuntimesText) {
  const struct {
    Error raised;
    std::int32_t number;
    String source;
    String description;
  } rows[] = {
      {Error(70, u"", u""), 70, u"Scrivlet", u"Permission denied"},
      {Error(76, u"Runtime", u""), 76, u"Runtime", u"Path not found"},
      {Error(70, u"Runtime", u"Own text"), 70, u"Runtime", u"Own text"},
      {Error(E_FAIL, u"", u""), E_FAIL, u"Scrivlet", u"Application-defined or object-defined error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    const auto error = withRuntimeText(row.raised);
    EXPECT_EQ(error.number(), row.number);
    EXPECT_EQ(error.source(), row.source);
    EXPECT_EQ(error.description(), row.description);
  }
}

// An object that reports its failures through IErrorInfo, as the DLL's DSAddin does.
class ErrorReporter final : public ComObject<ErrorReporter, ISupportErrorInfo> {
 public:
  static constexpr InterfaceEntry<ErrorReporter> kInterfaces[] = {
      answer<ISupportErrorInfo>(IID_IUnknown),
      answer<ISupportErrorInfo>(IID_ISupportErrorInfo),
  };

  // S_OK for IDSAddIn alone makes this object vouch for the pending error information of one
  // interface. The last part of the VtableError test depends on the S_FALSE given for the others.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID_IDSAddIn) ? S_OK : S_FALSE;
  }
};

TEST(VtableError, RebuildsTheNumberSourceAndDescriptionTheObjectReported) {
  const auto addin = ErrorReporter::make();
  struct Row {
    const char* what;
    Error reported;
    std::int32_t number;
  };
  const Row rows[] = {
      {"a component error: its code", Error(6, u"Scrivlet", u"Overflow"), 6},
      {"an HRESULT: itself", Error(-2147024891, u"Scrivlet", u"Access is denied."), -2147024891},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // reportError leaves the source and description in the thread's error object and returns the
    // HRESULT, so errorFromVtable has to follow on the same thread, before another report replaces
    // them. Error 6 comes out as 6 again, while -2147024891 stays as it is.
    const HRESULT failure = reportError(row.reported, IID_IDSAddIn);
    const auto error = errorFromVtable(addin.get(), IID_IDSAddIn, failure);
    EXPECT_EQ(error.number(), row.number);
    EXPECT_EQ(error.source(), u"Scrivlet");
    EXPECT_EQ(error.description(), row.reported.description());
  }
  // A fresh report for IDSAddIn is left pending, then the failure is read as one of IDispatch. The
  // number can still be had from the HRESULT alone, 0x800A0006 giving 6, but the pending text must
  // be ignored.
  reportError(Error(6, u"Scrivlet", u"Overflow"), IID_IDSAddIn);
  const auto unsupported = errorFromVtable(addin.get(), IID_IDispatch, 0x800A0006);
  EXPECT_EQ(unsupported.number(), 6);
  EXPECT_NE(unsupported.description(), u"Overflow");  // not the object's word for another interface
}

class Dispatch : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so the member table and the recorded calls start empty.
  ComPtr<FakeDispatch> object = FakeDispatch::make();
};

TEST_F(Dispatch, ArgumentsArriveInTheirOrder) {
  std::vector<String> seen;
  object->member(L"f", DISPATCH_METHOD, [&](DispatchCall& call) {
    // IDispatch::Invoke receives its arguments last first. Reading them through call.argument
    // checks that the caller's reversal and the callee's cancel out.
    for (std::size_t i = 0; i < call.argumentCount(); ++i) seen.push_back(asString(call.argument(i)));
    call.returnInt32(42);
  });
  DispatchCaller caller{ComPtr<IDispatch>(object->dispatch())};
  const auto result = caller.call(L"f", {Variant::text(u"a").get(), Variant::int32(2).get(), Variant::boolean(true).get()});
  // True is the VARIANT_BOOL -1, so as text it arrives as "-1", not "1" or "True".
  EXPECT_THAT(seen, ElementsAre(u"a", u"2", u"-1"));
  EXPECT_EQ(asInt32(*result), 42);
}

// The three members cover the ways a number can travel in EXCEPINFO: 1234 fits in wCode,
// E_ACCESSDENIED needs scode, and 0x800A0046 is a runtime error in HRESULT form, whose low word
// 0x46 is 70.
TEST_F(Dispatch, ErrorsOfTheCalleeComeBackAsItRaisedThem) {
  object->member(L"f", DISPATCH_METHOD, [](DispatchCall&) { throw Error(1234, u"FakeIDE", u"output window closed"); });
  object->member(L"g", DISPATCH_METHOD, [](DispatchCall&) { throw Error(E_ACCESSDENIED, u"FakeIDE", u"denied"); });
  object->member(L"h", DISPATCH_METHOD, [](DispatchCall&) {
    throw Error(static_cast<std::int32_t>(0x800A0046), u"Runtime", u"Permission denied");
  });
  DispatchCaller caller{ComPtr<IDispatch>(object->dispatch())};
  const struct {
    const wchar_t* name;
    std::int32_t number;
    String source;
  } rows[] = {
      {L"f", 1234, u"FakeIDE"},
      {L"g", E_ACCESSDENIED, u"FakeIDE"},
      {L"h", 70, u"Runtime"},  // FACILITY_CONTROL in the scode: the runtime error it stands for
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(toString(row.name, wcslen(row.name))));
    const auto error = caught([&] { caller.call(row.name); });
    EXPECT_EQ(error.number, row.number);
    EXPECT_EQ(error.source, row.source);
  }
}

// No handler throws here, so there is no EXCEPINFO to read and the error must be built on the
// calling side. That is why each row expects the source "Scrivlet" and some description.
TEST_F(Dispatch, FailuresWithoutExceptionAreTheSystemsErrors) {
  object->member(L"text", DISPATCH_PROPERTYGET, [](DispatchCall& call) { call.returnText(u"not a number"); });
  DispatchCaller caller{ComPtr<IDispatch>(object->dispatch())};
  const struct {
    const char* name;
    // Each lambda has its own type; std::function lets them share one array.
    std::function<void()> call;
    std::int32_t number;
  } rows[] = {
      {"unknown name", [&] { caller.call(L"missing"); }, DISP_E_UNKNOWNNAME},
      {"a property called as a method", [&] { caller.call(L"text"); }, DISP_E_MEMBERNOTFOUND},
      {"a coercion that fails", [&] { asInt32(*caller.get(L"text")); }, DISP_E_TYPEMISMATCH},
      {"no object", [] { DispatchCaller(nullptr).call(L"f"); }, 91},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto error = caught(row.call);
    EXPECT_EQ(error.number, row.number);
    EXPECT_EQ(error.source, u"Scrivlet");
    EXPECT_FALSE(error.description.empty());
  }
}

TEST_F(Dispatch, SelectionIsReachedByName) {
  String text = u"old";
  std::int16_t lines = 0;
  // One entry serves both directions, and isPut tells them apart. On a put, argument 0 is the new
  // value.
  object->member(L"Text", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, [&](DispatchCall& call) {
    if (call.isPut()) {
      text = asString(call.argument(0));
    } else {
      call.returnText(text);
    }
  });
  object->member(L"CurrentLine", DISPATCH_PROPERTYGET, [](DispatchCall& call) {
    // The result is set by hand to make it a 16-bit VT_I2, which CurrentLine() has to accept;
    // returnInt32 is for 32-bit results.
    V_VT(&call.result()) = VT_I2;
    V_I2(&call.result()) = 12;
  });
  object->member(L"LineUp", DISPATCH_METHOD, [&](DispatchCall& call) {
    // The extend flag must arrive as the 32-bit integer 1, not as a VT_BOOL, whose true would be
    // -1.
    EXPECT_EQ(V_VT(&call.argument(0)), VT_I4);
    EXPECT_EQ(V_I4(&call.argument(0)), 1) << "extend";
    // The type is asserted before V_I2REF follows the pointer, since another type would make it
    // read the wrong union member. A failed ASSERT leaves only this handler, not the whole test.
    ASSERT_EQ(V_VT(&call.argument(1)), VT_I2 | VT_BYREF);
    lines = *V_I2REF(&call.argument(1));
    *V_I2REF(&call.argument(1)) = 5;
  });
  object->member(L"GoToLine", DISPATCH_METHOD, [&](DispatchCall& call) {
    ASSERT_EQ(V_VT(&call.argument(0)), VT_I2 | VT_BYREF);
    lines = *V_I2REF(&call.argument(0));
  });
  // These members must be called with no arguments at all; a default filled in by the adapter
  // would fail the count check.
  for (const wchar_t* name : {L"SelectLine", L"Cancel", L"Delete", L"CharRight", L"SmartFormat", L"EndOfLine"}) {
    object->member(name, DISPATCH_METHOD, [](DispatchCall& call) { EXPECT_EQ(call.argumentCount(), 0u); });
  }
  auto document = FakeDispatch::make();
  document->member(L"Selection", DISPATCH_PROPERTYGET,
                   [&](DispatchCall& call) { call.returnDispatch(object->dispatch()); });

  // The DispatchDocument is a temporary that ends with this statement, so the selection has to go
  // on working without it.
  auto selection = DispatchDocument(ComPtr<IDispatch>(document->dispatch())).Selection();
  EXPECT_EQ(selection->Text(), u"old");
  selection->setText(u"new\r\n");
  EXPECT_EQ(text, u"new\r\n");
  EXPECT_EQ(selection->CurrentLine(), 12);
  std::int16_t count = 3;
  selection->LineUp(true, count);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(count, 5) << "the count comes back by reference";
  std::int16_t line = 7;
  selection->GoToLine(line);
  EXPECT_EQ(lines, 7);
  selection->SelectLine();
  selection->Cancel();
  selection->Delete();
  selection->CharRight();
  selection->SmartFormat();
  selection->EndOfLine();
  // The exact list also shows that each adapter method makes a single call on the object. Fetching
  // the selection is absent because it is recorded on document, which has a list of its own.
  EXPECT_THAT(object->calls,
              ElementsAre("get Text", "put Text", "get CurrentLine", "call LineUp", "call GoToLine", "call SelectLine",
                          "call Cancel", "call Delete", "call CharRight", "call SmartFormat", "call EndOfLine"));
}

// Selection() must not throw when the property holds no object: an exception there would escape
// the test. The failure comes with the first use, as error 91, the same number a DispatchCaller
// without an object gives.
TEST_F(Dispatch, ADocumentWithoutSelectionFailsOnUse) {
  object->member(L"Selection", DISPATCH_PROPERTYGET, [](DispatchCall& call) { call.returnDispatch(nullptr); });
  auto selection = DispatchDocument(ComPtr<IDispatch>(object->dispatch())).Selection();
  EXPECT_EQ(caught([&] { selection->SelectLine(); }).number, 91);
}

}  // namespace
}  // namespace scrivlet::win32::testing
