// Windows only: the COM kit that Scrivlet.dll and studio.exe share belongs in platform/win32/com.
#include "platform/win32/com/dispatch_caller.h"

#include <vector>

#include "platform/win32/com/com_error.h"

namespace scrivlet::win32 {

DISPID DispatchCaller::idOf(const wchar_t* name) {
  if (!object_) throw objectNotSetError();
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  throwIfFailed(object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id));
  return id;
}

Variant DispatchCaller::invoke(DISPID id, WORD flags, DISPPARAMS& parameters) {
  if (!object_) throw objectNotSetError();
  Variant result;
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT outcome = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                          result.get(), &exception, &badArgument);
  if (outcome == DISP_E_EXCEPTION) throw errorFromExcepInfo(exception);
  throwIfFailed(outcome);
  return result;
}

Variant DispatchCaller::get(const wchar_t* name) {
  DISPPARAMS none{};
  return invoke(idOf(name), DISPATCH_PROPERTYGET, none);
}

void DispatchCaller::put(const wchar_t* name, VARIANT* value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{value, &named, 1, 1};
  invoke(idOf(name), DISPATCH_PROPERTYPUT, parameters);
}

Variant DispatchCaller::call(const wchar_t* name, std::initializer_list<VARIANT*> arguments) {
  return callId(idOf(name), arguments);
}

Variant DispatchCaller::callId(DISPID id, std::initializer_list<VARIANT*> arguments) {
  std::vector<VARIANTARG> reversed;
  reversed.reserve(arguments.size());
  for (auto it = arguments.end(); it != arguments.begin();) reversed.push_back(**--it);
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return invoke(id, DISPATCH_METHOD, parameters);
}

}  // namespace scrivlet::win32
