#include "studio/dialog_user.h"

#include <utility>

namespace scrivlet::studio {
namespace {

DialogDriver& installed() {
  static DialogDriver driver;
  return driver;
}

}  // namespace

void setDialogDriver(DialogDriver driver) { installed() = std::move(driver); }

DialogUserScope::DialogUserScope(standin::DialogUser user) {
  if (installed()) installed()(std::move(user));
}

DialogUserScope::~DialogUserScope() {
  if (installed()) installed()({});
}

void printPreview(const standin::DialogState& state, std::ostream& out) {
  out << toUtf8(state.previewText) << "\r\n" << std::flush;
}

}  // namespace scrivlet::studio
