#include "studio/session/dialog_driver.h"

#include <utility>

#include "core/installed_port.h"
#include "platform/standin_ide/printable.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

const DialogDriver& installed() { return InstalledPort<DialogDriver>::get(); }

}  // namespace

void setDialogDriver(DialogDriver driver) { InstalledPort<DialogDriver>::install(std::move(driver)); }

void expectPersonAtScreen(const std::string& what) {
  const auto& reach = installed().reach;
  if (!reach) return;
  if (const auto why = reach()) throw HostError(what + " needs a person at the screen: " + *why);
}

DialogUserScope::DialogUserScope(standin::DialogUser user) {
  if (installed().seat) installed().seat(std::move(user));
}

DialogUserScope::~DialogUserScope() {
  if (installed().seat) installed().seat({});
}

void printPreview(const standin::DialogState& state, std::ostream& out) {
  out << standin::printableLines(toUtf8(state.previewText)) << "\r\n" << std::flush;
}

}  // namespace scrivlet::studio
