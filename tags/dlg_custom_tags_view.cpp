#include "tags/dlg_custom_tags_view.h"

#include <utility>

#include "core/installed_port.h"

namespace scrivlet {

void setDlgCustomTagsViewFactory(DlgCustomTagsViewFactory factory) {
  InstalledPort<DlgCustomTagsViewFactory>::install(std::move(factory));
}

std::unique_ptr<DlgCustomTagsView> createDlgCustomTagsView(DlgCustomTagsEvents& events) {
  return createdBy(InstalledPort<DlgCustomTagsViewFactory>::get(), events);
}

}  // namespace scrivlet
