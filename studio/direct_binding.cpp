#include "studio/direct_binding.h"

#include <new>

#include "core/error.h"

namespace scrivlet::studio {
namespace {

// What IDispatch reports for a name the object does not have.
Error unknownNameError() { return Error(-2147352570, u"studio", u"Unknown name."); }

// Like the COM glue, the boundary lets only the add-in's own error type through.
template <class Call>
auto acrossTheBoundary(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    throw outOfMemoryError();
  }
}

struct Method {
  StringView name;
  void (Commands::*call)();
};

constexpr Method kMethods[] = {
    {u"CustomizeDoc", &Commands::CustomizeDoc},
    {u"Scrivlet", &Commands::Scrivlet},
};

}  // namespace

std::int16_t DirectBinding::connect(const std::shared_ptr<standin::StandinApplication>& app,
                                    std::int16_t bFirstTime, std::int32_t dwCookie) {
  app_ = app;
  addin_ = std::make_unique<DSAddin>();
  return acrossTheBoundary([&] { return addin_->IDSAddIn_OnConnection(app, bFirstTime, dwCookie); });
}

void DirectBinding::disconnect(std::int16_t bLastTime) {
  auto addin = std::move(addin_);
  app_.reset();
  if (!addin) throw objectNotSetError();
  acrossTheBoundary([&] { addin->IDSAddIn_OnDisconnection(bLastTime); });
}

void DirectBinding::invoke(const String& methodName) {
  const auto commands = app_ ? app_->addInInfo() : nullptr;
  if (!commands) throw objectNotSetError();
  for (const auto& method : kMethods) {
    if (foldCase(method.name) == foldCase(methodName)) {
      return acrossTheBoundary([&] { ((*commands).*method.call)(); });
    }
  }
  throw unknownNameError();
}

}  // namespace scrivlet::studio
