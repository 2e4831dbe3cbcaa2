// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#pragma once
// Late-bound calls by name on an IDispatch, as the add-in reaches the IDE's objects.
// Arguments are given in their natural order; no named arguments.
//   DispatchCaller app(dispatch);
//   asString(*app.get(L"Path"));
//   app.call(L"PrintToOutputWindow", {Variant::text(u"line").get()});
//   DispatchCaller(sink).callId(3);     // by dispatch id, as an event source fires a sink
// A callee's exception (DISP_E_EXCEPTION) comes back as the Error it described; any other
// failure as errorFromResult. Calls on no object throw objectNotSetError().

#include <windows.h>

#include <ole2.h>

#include <initializer_list>

#include "platform/win32/com/com_ptr.h"
#include "platform/win32/com/variant.h"

namespace scrivlet::win32 {

class DispatchCaller {
 public:
  explicit DispatchCaller(ComPtr<IDispatch> object) : object_(std::move(object)) {}

  IDispatch* object() const { return object_.get(); }

  Variant get(const wchar_t* name);
  void put(const wchar_t* name, VARIANT* value);
  Variant call(const wchar_t* name, std::initializer_list<VARIANT*> arguments = {});
  Variant callId(DISPID id, std::initializer_list<VARIANT*> arguments = {});

 private:
  DISPID idOf(const wchar_t* name);
  Variant invoke(DISPID id, WORD flags, DISPPARAMS& parameters);

  ComPtr<IDispatch> object_;
};

}  // namespace scrivlet::win32
