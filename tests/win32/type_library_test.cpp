// The type library "Scrivlet" inside Scrivlet.dll, read back with LoadTypeLibEx: the
// identities, flags and help strings of its classes and interfaces, and the members of
// _Commands in their order.
#include <windows.h>

#include <ole2.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_ptr.h"
#include "platform/win32/server_identity.h"
#include "tests/win32/win32_test_support.h"

namespace scrivlet::win32::testing {
namespace {

using ::testing::ElementsAre;

std::string guidText(REFGUID guid) {
  wchar_t text[39];
  StringFromGUID2(guid, text, 39);
  return narrow(text);
}

// What the type library tells of one type.
struct TypeFacts {
  std::string name;
  std::string help;
  TYPEKIND kind{};
  WORD flags = 0;
  std::string guid;
};

// One member: "get m_app", "putref m_app", "call Scrivlet", with its result's type.
struct Member {
  std::string text;
  VARTYPE result = VT_EMPTY;
  bool operator==(const Member& other) const { return text == other.text && result == other.result; }
};

void PrintTo(const Member& member, std::ostream* out) { *out << member.text << " -> " << member.result; }

class TypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadTypeLibEx(scrivletDllPath().c_str(), REGKIND_NONE, library.put()), S_OK);
  }

  ComPtr<ITypeInfo> info(REFGUID guid) {
    ComPtr<ITypeInfo> found;
    EXPECT_EQ(library->GetTypeInfoOfGuid(guid, found.put()), S_OK) << guidText(guid);
    return found;
  }

  static TypeFacts facts(ITypeInfo& type) {
    TypeFacts described;
    Bstr name, help;
    type.GetDocumentation(MEMBERID_NIL, name.put(), help.put(), nullptr, nullptr);
    described.name = toUtf8(toString(name.get()));
    described.help = toUtf8(toString(help.get()));
    TYPEATTR* attributes = nullptr;
    if (SUCCEEDED(type.GetTypeAttr(&attributes))) {
      described.kind = attributes->typekind;
      described.flags = attributes->wTypeFlags;
      described.guid = guidText(attributes->guid);
      type.ReleaseTypeAttr(attributes);
    }
    return described;
  }

  // The vtable interface of a dual interface's dispatch type.
  static ComPtr<ITypeInfo> vtableHalf(ITypeInfo& dispatch) {
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> half;
    EXPECT_EQ(dispatch.GetRefTypeOfImplType(-1, &reference), S_OK);
    EXPECT_EQ(dispatch.GetRefTypeInfo(reference, half.put()), S_OK);
    return half;
  }

  static std::vector<Member> members(ITypeInfo& type) {
    std::vector<Member> listed;
    TYPEATTR* attributes = nullptr;
    if (FAILED(type.GetTypeAttr(&attributes))) return listed;
    const WORD count = attributes->cFuncs;
    type.ReleaseTypeAttr(attributes);
    for (UINT i = 0; i < count; ++i) {
      FUNCDESC* function = nullptr;
      if (FAILED(type.GetFuncDesc(i, &function))) continue;
      Bstr name;
      type.GetDocumentation(function->memid, name.put(), nullptr, nullptr, nullptr);
      const char* kind = function->invkind == INVOKE_PROPERTYGET      ? "get "
                         : function->invkind == INVOKE_PROPERTYPUTREF ? "putref "
                         : function->invkind == INVOKE_PROPERTYPUT    ? "put "
                                                                      : "call ";
      Member member{kind + toUtf8(toString(name.get()))};
      // The result: the retval parameter of the vtable form, else what the function returns.
      member.result = function->elemdescFunc.tdesc.vt;
      for (SHORT p = 0; p < function->cParams; ++p) {
        const auto& parameter = function->lprgelemdescParam[p];
        if (parameter.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) {
          member.result = parameter.tdesc.vt == VT_PTR ? parameter.tdesc.lptdesc->vt : parameter.tdesc.vt;
        }
      }
      listed.push_back(member);
      type.ReleaseFuncDesc(function);
    }
    return listed;
  }

  ComPtr<ITypeLib> library;
};

TEST_F(TypeLibrary, IsScrivletVersionTwoForUsEnglish) {
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(guidText(attributes->guid), "{A85AFB68-1AAB-4A5F-8126-6B0680B81F1A}");
  EXPECT_EQ(attributes->wMajorVerNum, 2);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x0409u);
  EXPECT_EQ(attributes->syskind, SYS_WIN32);
  library->ReleaseTLibAttr(attributes);

  Bstr name, help;
  ASSERT_EQ(library->GetDocumentation(-1, name.put(), help.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(toString(name.get()), u"Scrivlet");
  EXPECT_EQ(toString(help.get()), u"Add-in");
}

TEST_F(TypeLibrary, ClassesAndInterfacesHaveTheirIdentitiesAndFlags) {
  constexpr WORD kDualFlags = TYPEFLAG_FDUAL | TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE;
  constexpr WORD kDispatchFlags = kDualFlags | TYPEFLAG_FDISPATCHABLE;
  constexpr WORD kVtableFlags = kDispatchFlags | TYPEFLAG_FOLEAUTOMATION;
  const struct {
    GUID guid;
    std::string name;
    TYPEKIND kind;
    WORD flags;
  } rows[] = {
      {CLSID_DSAddin, "DSAddin", TKIND_COCLASS, TYPEFLAG_FCANCREATE},
      {CLSID_Commands, "Commands", TKIND_COCLASS, 0},
      {IID__DSAddin, "_DSAddin", TKIND_DISPATCH, kDispatchFlags},
      {IID__Commands, "_Commands", TKIND_DISPATCH, kDispatchFlags},
      {IID_IDSAddIn, "IDSAddIn", TKIND_INTERFACE, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto type = info(row.guid);
    ASSERT_TRUE(type);
    const auto described = facts(*type);
    EXPECT_EQ(described.name, row.name);
    EXPECT_EQ(described.kind, row.kind);
    EXPECT_EQ(described.flags, row.flags);
    if (row.kind == TKIND_DISPATCH) {
      const auto vtable = facts(*vtableHalf(*type));
      EXPECT_EQ(vtable.kind, TKIND_INTERFACE);
      EXPECT_EQ(vtable.flags, kVtableFlags) << "the vtable half of the dual interface";
      EXPECT_EQ(vtable.guid, described.guid);
    }
  }
  EXPECT_EQ(guidText(CLSID_DSAddin), "{82304381-4B72-4F0C-8CE5-62C5F68620E9}");
  EXPECT_EQ(guidText(CLSID_Commands), "{C6DEE500-1762-4B3D-8236-73730A9EF7D0}");
  EXPECT_EQ(guidText(IID__DSAddin), "{8DDA44B0-8347-4AFF-8165-E6DD1B7E6AAD}");
  EXPECT_EQ(guidText(IID__Commands), "{7DC6FA66-0059-497E-A12C-6B03F8439DB0}");
  EXPECT_EQ(guidText(IID_IDSAddIn), "{C0002F81-AE2E-11CF-AD07-00A0C9034965}");
}

TEST_F(TypeLibrary, DSAddinAndItsInterfaceAreCalledAnAddIn) {
  for (const GUID& guid : {CLSID_DSAddin, IID__DSAddin}) {
    SCOPED_TRACE(guidText(guid));
    EXPECT_THAT(facts(*info(guid)).help, ::testing::HasSubstr("add-in"));
  }
}

TEST_F(TypeLibrary, ClassesImplementTheirDefaultInterfaceFirst) {
  const struct {
    GUID coclass;
    std::vector<std::string> interfaces;  // "name", default ones marked "*name"
  } rows[] = {
      {CLSID_DSAddin, {"*_DSAddin", "IDSAddIn"}},
      {CLSID_Commands, {"*_Commands"}},
  };
  for (const auto& row : rows) {
    auto type = info(row.coclass);
    ASSERT_TRUE(type);
    SCOPED_TRACE(facts(*type).name);
    std::vector<std::string> implemented;
    for (UINT i = 0; i < row.interfaces.size() + 1; ++i) {
      HREFTYPE reference = 0;
      if (FAILED(type->GetRefTypeOfImplType(i, &reference))) break;
      ComPtr<ITypeInfo> interfaceType;
      ASSERT_EQ(type->GetRefTypeInfo(reference, interfaceType.put()), S_OK);
      INT flags = 0;
      type->GetImplTypeFlags(i, &flags);
      implemented.push_back(((flags & IMPLTYPEFLAG_FDEFAULT) ? "*" : "") + facts(*interfaceType).name);
    }
    EXPECT_EQ(implemented, row.interfaces);
  }
}

TEST_F(TypeLibrary, CommandsMembersComeInTheirOrder) {
  auto dispatch = info(IID__Commands);
  ASSERT_TRUE(dispatch);
  auto vtable = vtableHalf(*dispatch);
  ASSERT_TRUE(vtable);
  EXPECT_EQ(facts(*vtable).kind, TKIND_INTERFACE);
  EXPECT_THAT(members(*vtable),
              ElementsAre(Member{"get m_app", VT_DISPATCH}, Member{"putref m_app", VT_HRESULT},
                          Member{"get m_debugger", VT_DISPATCH}, Member{"putref m_debugger", VT_HRESULT},
                          Member{"call CustomizeDoc", VT_HRESULT}, Member{"call Scrivlet", VT_HRESULT},
                          Member{"call hasActiveDocument", VT_BOOL}));
}

TEST_F(TypeLibrary, DescriptionIsAReadOnlyVariant) {
  auto dispatch = info(IID__DSAddin);
  ASSERT_TRUE(dispatch);
  auto vtable = vtableHalf(*dispatch);
  ASSERT_TRUE(vtable);
  EXPECT_THAT(members(*vtable), ElementsAre(Member{"get Description", VT_VARIANT}));
}

TEST_F(TypeLibrary, IDSAddInHasTheIdesTwoMethods) {
  auto type = info(IID_IDSAddIn);
  ASSERT_TRUE(type);
  EXPECT_THAT(members(*type), ElementsAre(Member{"call OnConnection", VT_HRESULT},
                                          Member{"call OnDisconnection", VT_HRESULT}));
}

}  // namespace
}  // namespace scrivlet::win32::testing
