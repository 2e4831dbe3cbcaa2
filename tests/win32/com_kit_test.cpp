// The COM kit on its own: the entry barrier that every COM method of the DLL and of
// studio.exe sits behind, and the object base that counts references and answers
// QueryInterface from a table.
#include <ocidl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "core/error.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/com_error.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/entry_barrier.h"
#include "platform/win32/server_identity.h"

// This program's operator new, which runs out of memory when a test says so: after as many
// allocations as gAllocationsLeft holds (-1: never).
namespace {
std::atomic<int> gAllocationsLeft{-1};
}  // namespace

void* operator new(std::size_t size) {
  int left = gAllocationsLeft.load();
  while (left >= 0) {
    if (left == 0) throw std::bad_alloc();
    if (gAllocationsLeft.compare_exchange_weak(left, left - 1)) break;
  }
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace scrivlet::win32::testing {
namespace {

struct ThrownKind {
  const char* name;
  std::function<void()> raise;
  HRESULT result;
  String source;
  String description;
  WORD code;  // EXCEPINFO: the error's number when it is one of 1 to 65535, else scode
};

// What each kind of exception becomes. The module of the test program is "Scrivlet".
std::vector<ThrownKind> thrownKinds() {
  return {
      {"the core's Error", [] { throw Error(6, u"Scrivlet", u"Overflow"); }, static_cast<HRESULT>(0x800A0006),
       u"Scrivlet", u"Overflow", 6},
      {"an Error that carries an HRESULT", [] { throw Error(E_ACCESSDENIED, u"Runtime", u"denied"); },
       E_ACCESSDENIED, u"Runtime", u"denied", 0},
      {"std::bad_alloc", [] { throw std::bad_alloc(); }, static_cast<HRESULT>(0x800A0007), u"Scrivlet",
       u"Out of memory", 7},
      {"another std::exception", [] { throw std::runtime_error("gr\xC3\xBC\xC3\x9F from the disk"); },
       static_cast<HRESULT>(0x800A0005), u"Scrivlet", u"Invalid procedure call or argument", 5},
      {"anything else", [] { throw 42; }, static_cast<HRESULT>(0x800A0005), u"Scrivlet",
       u"Invalid procedure call or argument", 5},
  };
}

TEST(EntryBarrier, ThroughAVtableEveryExceptionBecomesAnHresultWithErrorInfo) {
  for (const auto& kind : thrownKinds()) {
    SCOPED_TRACE(kind.name);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(vtableBarrier(IID_IDSAddIn, kind.raise), kind.result);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    ASSERT_TRUE(info);
    GUID iid{};
    Bstr source;
    Bstr description;
    info->GetGUID(&iid);
    info->GetSource(source.put());
    info->GetDescription(description.put());
    EXPECT_TRUE(IsEqualIID(iid, IID_IDSAddIn));
    EXPECT_EQ(toString(source.get()), kind.source);
    EXPECT_EQ(toString(description.get()), kind.description);
    EXPECT_FALSE(kind.description.empty());
  }
}

TEST(EntryBarrier, ThroughIDispatchEveryExceptionBecomesAnException) {
  for (const auto& kind : thrownKinds()) {
    SCOPED_TRACE(kind.name);
    EXCEPINFO exception{};
    EXPECT_EQ(dispatchBarrier(&exception, kind.raise), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.wCode, kind.code);
    EXPECT_EQ(exception.scode, kind.code ? 0 : kind.result);
    const auto error = errorFromExcepInfo(exception);
    EXPECT_EQ(error.source(), kind.source);
    EXPECT_EQ(error.description(), kind.description);
  }
}

// Counts the task allocator's blocks (BSTRs among them) allocated while it is registered
// and not yet freed; BSTRs reach it only with oleaut32's cache off (OANOCACHE=1).
class TaskMemoryCount final : public IMallocSpy {
 public:
  TaskMemoryCount() { registered_ = SUCCEEDED(CoRegisterMallocSpy(this)); }
  ~TaskMemoryCount() {
    if (registered_) CoRevokeMallocSpy();
  }
  bool registered() const { return registered_; }
  long live() const { return live_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IMallocSpy)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IMallocSpy*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
  void* STDMETHODCALLTYPE PostAlloc(void* block) override {
    if (block) ++live_;
    return block;
  }
  void* STDMETHODCALLTYPE PreFree(void* block, BOOL spied) override {
    if (block && spied) --live_;
    return block;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** actual, BOOL) override {
    *actual = block;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override { return block; }
  void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int allocated) override { return allocated; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

 private:
  bool registered_ = false;
  std::atomic<long> live_{0};
};

TEST(ComError, AnExceptionFreesItsTextsEvenWhenTheirCopiesRunOutOfMemory) {
  struct Row {
    const char* name;
    int allocations;  // before memory runs out; -1: it does not
  };
  const Row rows[] = {{"memory enough", -1}, {"the first copy fails", 0}, {"the second copy fails", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TaskMemoryCount count;
    ASSERT_TRUE(count.registered());
    EXCEPINFO exception{};
    fillExcepInfo(exception, Error(6, u"A source too long to be kept in place", u"A description as long"));
    exception.bstrHelpFile = SysAllocString(L"C:\\Program Files\\Scrivlet\\help.hlp");
    ASSERT_EQ(count.live(), 3)
        << "the three texts are the task allocator's (OANOCACHE=1 keeps them from oleaut32's cache)";

    bool ranOut = false;
    gAllocationsLeft = row.allocations;
    try {
      errorFromExcepInfo(exception);
    } catch (const std::bad_alloc&) {
      ranOut = true;
    }
    gAllocationsLeft = -1;

    EXPECT_EQ(ranOut, row.allocations >= 0);
    EXPECT_EQ(count.live(), 0) << "every text freed";
    EXPECT_EQ(exception.bstrSource, nullptr);
    EXPECT_EQ(exception.bstrDescription, nullptr);
    EXPECT_EQ(exception.bstrHelpFile, nullptr);
  }
}

TEST(EntryBarrier, WhatThrowsNothingSucceedsWithoutErrorInfo) {
  SetErrorInfo(0, nullptr);
  bool ran = false;
  EXPECT_EQ(vtableBarrier(IID_IDSAddIn, [&] { ran = true; }), S_OK);
  EXPECT_TRUE(ran);
  ComPtr<IErrorInfo> info;
  EXPECT_EQ(GetErrorInfo(0, info.put()), S_FALSE);
  EXCEPINFO exception{};
  EXPECT_EQ(dispatchBarrier(&exception, [] {}), S_OK);
  EXPECT_EQ(exception.bstrDescription, nullptr);
  EXPECT_EQ(dispatchBarrier(nullptr, [] { throw Error(5, u"S", u"d"); }), DISP_E_EXCEPTION) << "no EXCEPINFO";
}

// An object of two interfaces, as the DLL's objects are; it says when it goes.
class TwoInterfaces final : public ComObject<TwoInterfaces, IConnectionPointContainer, ISupportErrorInfo> {
 public:
  static constexpr InterfaceEntry<TwoInterfaces> kInterfaces[] = {
      answer<IConnectionPointContainer>(IID_IUnknown),
      answer<IConnectionPointContainer>(IID_IConnectionPointContainer),
      answer<ISupportErrorInfo>(IID_ISupportErrorInfo),
  };

  explicit TwoInterfaces(bool& gone) : gone_(gone) {}
  ~TwoInterfaces() { gone_ = true; }

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

 private:
  bool& gone_;
};

TEST(ComObject, AnswersTheInterfacesOfItsTableAsOneObject) {
  bool gone = false;
  const auto object = TwoInterfaces::make(gone);
  IUnknown* const self = static_cast<IConnectionPointContainer*>(object.get());
  const struct {
    const char* name;
    IID iid;
    void* expected;
  } rows[] = {
      {"IUnknown", IID_IUnknown, self},
      {"IConnectionPointContainer", IID_IConnectionPointContainer, self},
      {"ISupportErrorInfo", IID_ISupportErrorInfo, static_cast<ISupportErrorInfo*>(object.get())},
      {"IDispatch", IID_IDispatch, nullptr},
      {"IConnectionPoint", IID_IConnectionPoint, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Asked through each of its interfaces, the object gives the same answer.
    for (IUnknown* through : {self, static_cast<IUnknown*>(static_cast<ISupportErrorInfo*>(object.get()))}) {
      void* answer = reinterpret_cast<void*>(1);
      EXPECT_EQ(through->QueryInterface(row.iid, &answer), row.expected ? S_OK : E_NOINTERFACE);
      EXPECT_EQ(answer, row.expected);
      if (answer) static_cast<IUnknown*>(answer)->Release();
    }
  }
  EXPECT_EQ(self->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_FALSE(gone);
}

TEST(ComObject, GoesWithItsLastReference) {
  bool gone = false;
  IUnknown* object = static_cast<IConnectionPointContainer*>(TwoInterfaces::make(gone).detach());
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_FALSE(gone);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_TRUE(gone);
}

TEST(ComObject, CreateGivesTheInterfaceAskedForOrNothing) {
  bool gone = false;
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(TwoInterfaces::create(IID_ISupportErrorInfo, support.putVoid(), gone), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_OK);
  support.reset();
  EXPECT_TRUE(gone) << "the one reference was the caller's";

  gone = false;
  void* nothing = reinterpret_cast<void*>(1);
  EXPECT_EQ(TwoInterfaces::create(IID_IDispatch, &nothing, gone), E_NOINTERFACE);
  EXPECT_EQ(nothing, nullptr);
  EXPECT_TRUE(gone) << "made and let go";
  EXPECT_EQ(TwoInterfaces::create(IID_IUnknown, nullptr, gone), E_POINTER);
}

}  // namespace
}  // namespace scrivlet::win32::testing
