// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/dispatch_events.h"

#include "platform/win32/com_error.h"
#include "platform/win32/variant.h"

namespace scrivlet::studio {
namespace {

constexpr DISPID kBeforeBuildStart = 1;
constexpr DISPID kBeforeApplicationShutDown = 3;

}  // namespace

void DispatchEvents::BeforeApplicationShutDown() { fire(kBeforeApplicationShutDown); }

void DispatchEvents::BeforeBuildStart() { fire(kBeforeBuildStart); }

void DispatchEvents::fire(DISPID event) {
  DISPPARAMS none{};
  win32::Variant result;
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT outcome = sink_->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                                        result.get(), &exception, &badArgument);
  if (outcome == DISP_E_EXCEPTION) throw win32::errorFromExcepInfo(exception);
  win32::throwIfFailed(outcome);
}

}  // namespace scrivlet::studio
