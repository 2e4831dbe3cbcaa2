#include "tags/dlg_custom_tags_view.h"

#include <utility>

#include "core/error.h"

namespace scrivlet {
namespace {

DlgCustomTagsViewFactory& installed() {
  static DlgCustomTagsViewFactory factory;
  return factory;
}

}  // namespace

void setDlgCustomTagsViewFactory(DlgCustomTagsViewFactory factory) {
  installed() = std::move(factory);
}

std::unique_ptr<DlgCustomTagsView> createDlgCustomTagsView(DlgCustomTagsEvents& events) {
  if (!installed()) throw cannotCreateObjectError();
  auto view = installed()(events);
  if (!view) throw cannotCreateObjectError();
  return view;
}

}  // namespace scrivlet
