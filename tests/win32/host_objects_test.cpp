// Windows only: studio.exe's COM objects, run under Wine (tests/win32/host_tests.cmake).
// The objects as an add-in reaches them: by name through IDispatch, with the arguments and
// errors of a late-bound caller (DispatchCaller, the DLL's own), and the application's
// events through its connection point.

#include <ocidl.h>
#include <olectl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/dispatch_caller.h"
#include "platform/win32/com/table_dispatch.h"
#include "platform/win32/server_identity.h"
#include "studio/session/host_error.h"
#include "studio/win32/host_application.h"
#include "studio/win32/host_selection.h"
#include "studio/win32/system_drive_c.h"
#include "tests/win32/fake_host.h"

namespace scrivlet::studio {
namespace {

using ::testing::ElementsAre;
using win32::ComPtr;
using win32::DispatchCaller;
using win32::Variant;

std::string narrow(const wchar_t* text) { return toUtf8(win32::toString(text, wcslen(text))); }

DISPID idOf(IDispatch* object, const wchar_t* name, HRESULT* outcome) {
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  *outcome = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

// One Invoke with the arguments given last first, as DISPPARAMS holds them.
struct RawCall {
  HRESULT outcome;
  UINT badArgument;
};
RawCall invokeRaw(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANTARG> reversed) {
  HRESULT found = S_OK;
  const DISPID id = idOf(object, name, &found);
  if (FAILED(found)) return {found, 0};
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  Variant result;
  EXCEPINFO exception{};
  UINT badArgument = 99;
  const HRESULT outcome = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                         result.get(), &exception, &badArgument);
  if (outcome == DISP_E_EXCEPTION) win32::errorFromExcepInfo(exception);
  return {outcome, badArgument};
}

VARIANTARG int32Argument(std::int32_t value) {
  VARIANTARG argument;
  V_VT(&argument) = VT_I4;
  V_I4(&argument) = value;
  return argument;
}

// A text argument; its BSTR lives as long as the test program.
VARIANTARG textArgument(StringView value) {
  static std::vector<win32::Bstr> texts;
  texts.emplace_back(value);
  VARIANTARG argument;
  V_VT(&argument) = VT_BSTR;
  V_BSTR(&argument) = texts.back().get();
  return argument;
}

class HostSelectionTest : public ::testing::Test {
 protected:
  std::shared_ptr<standin::TextEditor> editor =
      standin::TextEditor::fromBytes("int a;\r\nbool func(int nF, int nS);\r\nint b;\r\n");
  ComPtr<IDispatch> selection{HostSelection::make(editor).get()};
  DispatchCaller caller{selection};
};

TEST_F(HostSelectionTest, FindsItsMembersWithoutRegardToCase) {
  struct Row {
    const wchar_t* name;
    HRESULT outcome;
    DISPID id;
  };
  const Row rows[] = {
      {L"Text", S_OK, DISPID_VALUE},      {L"tEXT", S_OK, DISPID_VALUE},
      {L"Selection", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
      {L"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(narrow(row.name));
    HRESULT outcome = E_FAIL;
    EXPECT_EQ(idOf(selection.get(), row.name, &outcome), row.id);
    EXPECT_EQ(outcome, row.outcome);
  }
  for (const auto* name : {L"CurrentLine", L"selectline", L"Cancel", L"Delete", L"CharRight",
                           L"SmartFormat", L"EndOfLine", L"LineUp", L"GOTOLINE"}) {
    SCOPED_TRACE(narrow(name));
    HRESULT outcome = E_FAIL;
    EXPECT_NE(idOf(selection.get(), name, &outcome), DISPID_UNKNOWN);
    EXPECT_EQ(outcome, S_OK);
  }
}

TEST_F(HostSelectionTest, ReachesTheEditorAsTheAddInCallsIt) {
  std::int16_t line = 2;
  caller.call(L"GoToLine", {Variant::int16ByRef(&line).get()});
  EXPECT_EQ(win32::asInt32(*caller.get(L"CurrentLine")), 2);
  caller.call(L"SelectLine");
  EXPECT_EQ(win32::asString(*caller.get(L"Text")), u"bool func(int nF, int nS);\r\n");
  caller.put(L"Text", Variant::text(u"x\r\n").get());
  EXPECT_EQ(editor->text(), u"int a;\r\nx\r\nint b;\r\n");
  std::int16_t up = 2;
  caller.call(L"LineUp", {Variant::int32(1).get(), Variant::int16ByRef(&up).get()});
  EXPECT_EQ(win32::asString(*caller.get(L"Text")), u"int a;\r\nx\r\n");
  caller.call(L"Cancel");
  caller.call(L"EndOfLine");
  EXPECT_EQ(editor->caret(), 6u);
}

TEST_F(HostSelectionTest, TheDefaultMemberReadsAndTypesTheText) {
  caller.call(L"SelectLine");
  DISPPARAMS none{};
  Variant read;
  ASSERT_EQ(selection->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read.get(),
                              nullptr, nullptr),
            S_OK);
  EXPECT_EQ(win32::asString(*read), u"int a;\r\n");
  auto typed = Variant::text(u"y");
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{typed.get(), &named, 1, 1};
  ASSERT_EQ(selection->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                              nullptr),
            S_OK);
  EXPECT_EQ(editor->text(), u"ybool func(int nF, int nS);\r\nint b;\r\n");
}

TEST_F(HostSelectionTest, ACallThatDoesNotFitItsMemberGetsItsHresult) {
  struct Row {
    const char* what;
    const wchar_t* name;
    WORD flags;
    std::vector<VARIANTARG> reversed;
    HRESULT outcome;
    UINT badArgument;  // 99: not set
  };
  const Row rows[] = {
      {"an argument too many", L"SelectLine", DISPATCH_METHOD, {int32Argument(1)}, DISP_E_BADPARAMCOUNT, 99},
      {"an argument too few", L"LineUp", DISPATCH_METHOD, {int32Argument(1)}, DISP_E_BADPARAMCOUNT, 99},
      {"a line that is no number", L"GoToLine", DISPATCH_METHOD, {textArgument(u"two")},
       DISP_E_TYPEMISMATCH, 0},
      {"a line beyond 16 bits", L"GoToLine", DISPATCH_METHOD, {int32Argument(40000)}, DISP_E_OVERFLOW, 0},
      {"a count beyond 16 bits", L"LineUp", DISPATCH_METHOD, {int32Argument(40000), int32Argument(1)},
       DISP_E_OVERFLOW, 0},
      {"assigning a read-only property", L"CurrentLine", DISPATCH_PROPERTYPUT, {int32Argument(1)},
       DISP_E_MEMBERNOTFOUND, 99},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto call = invokeRaw(selection.get(), row.name, row.flags, row.reversed);
    EXPECT_EQ(call.outcome, row.outcome);
    EXPECT_EQ(call.badArgument, row.badArgument);
  }
  EXPECT_EQ(editor->text(), u"int a;\r\nbool func(int nF, int nS);\r\nint b;\r\n");
}

TEST_F(HostSelectionTest, NumbersGivenAsTextCoerce) {
  const auto call = invokeRaw(selection.get(), L"GoToLine", DISPATCH_METHOD, {textArgument(u"3")});
  EXPECT_EQ(call.outcome, S_OK);
  EXPECT_EQ(win32::asInt32(*caller.get(L"CurrentLine")), 3);
}

// A selection whose every member fails as a COM component would.
struct FailingSelection : ITextSelection {
  [[noreturn]] static void fail() { throw Error(5, u"Editor", u"Invalid procedure call or argument"); }
  String Text() override { fail(); }
  void setText(const String&) override { fail(); }
  std::int32_t CurrentLine() override { throw Error(-2147467259, u"Editor", u"Unspecified error"); }
  void SelectLine() override { fail(); }
  void Cancel() override { fail(); }
  void Delete() override { fail(); }
  void CharRight() override { fail(); }
  void LineUp(bool, std::int16_t&) override { fail(); }
  void GoToLine(std::int16_t&) override { fail(); }
  void SmartFormat() override { fail(); }
  void EndOfLine() override { fail(); }
};

TEST(HostSelectionErrors, AMembersErrorGoesBackAsTheExceptionItDescribes) {
  DispatchCaller caller(ComPtr<IDispatch>(HostSelection::make(std::make_shared<FailingSelection>()).get()));
  try {
    caller.call(L"SelectLine");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.source(), u"Editor");
    EXPECT_EQ(error.description(), u"Invalid procedure call or argument");
  }
  try {
    caller.get(L"CurrentLine");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), -2147467259);  // an HRESULT travels as scode
    EXPECT_EQ(error.description(), u"Unspecified error");
  }
}

// An event sink as the add-in advises it: answers the events' interface and IDispatch,
// records each event, and fails the one it is told to.
class RecordingSink final : public win32::ComObject<RecordingSink, win32::TableDispatch<>> {
 public:
  static constexpr win32::InterfaceEntry<RecordingSink> kInterfaces[] = {
      answer<IDispatch>(IID_IUnknown),
      answer<IDispatch>(IID_IDispatch),
      answer<IDispatch>(DIID_ApplicationEvents),
  };

  std::vector<DISPID> events;
  DISPID failing = DISPID_UNKNOWN;

 private:
  win32::DispatchMembers members() const override { return kEvents; }
  void invoke(win32::DispatchCall& call) override {
    EXPECT_EQ(call.kind(), DISPATCH_METHOD);
    EXPECT_EQ(call.argumentCount(), 0u);
    events.push_back(call.id());
    if (call.id() == failing) throw Error(70, u"Scrivlet", u"Permission denied");
  }

  static constexpr win32::DispatchMember kEvents[] = {
      {L"BeforeBuildStart", win32::kBeforeBuildStart, win32::kMethod},
      {L"BeforeApplicationShutDown", win32::kBeforeApplicationShutDown, win32::kMethod},
  };
};

// The references held to `object`, the caller's own included.
ULONG references(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

class HostApplicationTest : public ::testing::Test {
 protected:
  std::ostringstream outputWindow;
  std::shared_ptr<standin::StandinApplication> standinApp =
      std::make_shared<standin::StandinApplication>(u"C:\\IDE\\Bin", outputWindow);
  ComPtr<HostApplication> application = HostApplication::make(standinApp);
  DispatchCaller caller{ComPtr<IDispatch>(static_cast<IDispatch*>(application.get()))};

  ComPtr<IConnectionPoint> eventsPoint() {
    auto container = caller.object() ? ComPtr<IDispatch>(caller.object()).query<IConnectionPointContainer>(
                                           IID_IConnectionPointContainer)
                                     : ComPtr<IConnectionPointContainer>();
    EXPECT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID_ApplicationEvents, point.put()), S_OK);
    return point;
  }
};

TEST_F(HostApplicationTest, AnswersWhatTheAddInAsksOfTheIde) {
  EXPECT_EQ(win32::asString(*caller.get(L"Path")), u"C:\\IDE\\Bin");
  EXPECT_FALSE(win32::asDispatch(*caller.get(L"ActiveDocument")));
  standinApp->setActiveDocument(standin::TextEditor::fromBytes("int a;\n"));
  const auto document = win32::asDispatch(*caller.get(L"ActiveDocument"));
  ASSERT_TRUE(document);
  DispatchCaller selection(win32::asDispatch(*DispatchCaller(document).get(L"Selection")));
  EXPECT_EQ(win32::asInt32(*selection.get(L"CurrentLine")), 1);
  const auto debugger = win32::asDispatch(*caller.get(L"Debugger"));
  EXPECT_TRUE(debugger);
  EXPECT_EQ(win32::asDispatch(*caller.get(L"Debugger")).get(), debugger.get());  // the one debugger

  caller.call(L"PrintToOutputWindow", {Variant::text(u"Method: f()     Message: m").get()});
  EXPECT_EQ(outputWindow.str(), "Method: f()     Message: m\n");
}

TEST_F(HostApplicationTest, KeepsTheCommandsObjectAndTheCommandsOfTheAddIn) {
  const auto commands = RecordingSink::make();
  caller.call(L"SetAddInInfo", {Variant::int32(0x10000000).get(), Variant::dispatch(commands.get()).get(),
                                Variant::int32(1).get(), Variant::int32(2).get(), Variant::int32(7).get()});
  EXPECT_EQ(application->addInInfo(), static_cast<IDispatch*>(commands.get()));
  EXPECT_TRUE(win32::asBool(*caller.call(
      L"AddCommand", {Variant::text(u"Scrivlet\nScrivlet Util\nScrivlet Util\nScrivlet Util").get(),
                      Variant::text(u"Scrivlet").get(), Variant::int32(0).get(), Variant::int32(7).get()})));
  caller.call(L"AddCommandBarButton",
              {Variant::int32(1).get(), Variant::text(u"Scrivlet").get(), Variant::int32(7).get()});
  EXPECT_EQ(standinApp->commandMethod(u"scrivlet"), String(u"Scrivlet"));
  EXPECT_THAT(standinApp->commandBarButtons(), ElementsAre(u"Scrivlet"));
  application->removeAddIn();
  EXPECT_EQ(application->addInInfo(), nullptr);
  EXPECT_EQ(references(commands.get()), 1u) << "the test's own reference alone";
}

TEST_F(HostApplicationTest, DeliversTheEventsToAnAdvisedSinkUntilItIsUnadvised) {
  const auto point = eventsPoint();
  ASSERT_TRUE(point);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_TRUE(IsEqualIID(iid, DIID_ApplicationEvents));

  const auto sink = RecordingSink::make();
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  standinApp->fireBeforeBuildStart();
  standinApp->fireBeforeApplicationShutDown();
  EXPECT_THAT(sink->events, ElementsAre(1, 3));

  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  standinApp->fireBeforeApplicationShutDown();
  EXPECT_THAT(sink->events, ElementsAre(1, 3));
  EXPECT_EQ(references(sink.get()), 1u) << "the test's own reference alone";
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST_F(HostApplicationTest, ASinksFailureReachesTheIdeAsItsError) {
  const auto point = eventsPoint();
  const auto sink = RecordingSink::make();
  sink->failing = 3;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie), S_OK);
  try {
    standinApp->fireBeforeApplicationShutDown();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), 70);
    EXPECT_EQ(error.source(), u"Scrivlet");
    EXPECT_EQ(error.description(), u"Permission denied");
  }
  point->Unadvise(cookie);
}

TEST_F(HostApplicationTest, RefusesWhatIsNoSinkOfItsEvents) {
  auto container = ComPtr<IDispatch>(caller.object()).query<IConnectionPointContainer>(
      IID_IConnectionPointContainer);
  ComPtr<IConnectionPoint> other;
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, other.put()), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(other);

  const auto stranger = win32::testing::FakeDispatch::make();  // IDispatch, not the events'
  stranger->member(L"BeforeApplicationShutDown", DISPATCH_METHOD, [](win32::DispatchCall&) {});
  DWORD cookie = 5;
  EXPECT_EQ(eventsPoint()->Advise(stranger->dispatch(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  standinApp->fireBeforeApplicationShutDown();
  EXPECT_TRUE(stranger->calls.empty());
}

TEST_F(HostApplicationTest, TheConnectionPointKeepsItsApplication) {
  const auto point = eventsPoint();
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(point->GetConnectionPointContainer(container.put()), S_OK);
  EXPECT_EQ(static_cast<void*>(container.get()),
            static_cast<void*>(static_cast<IConnectionPointContainer*>(application.get())));
}

TEST(SystemDriveC, TakesTheRootOfDriveCAndNothingElse) {
  EXPECT_NO_THROW(checkSystemDriveC("C:\\"));
  EXPECT_NO_THROW(checkSystemDriveC("c:/"));
  EXPECT_NO_THROW(checkSystemDriveC("C:\\windows\\.."));
  for (const char* other : {"C:\\windows", "Z:\\", "C:\\no such folder"}) {
    SCOPED_TRACE(other);
    EXPECT_THROW(checkSystemDriveC(other), HostError);
  }
}

}  // namespace
}  // namespace scrivlet::studio
