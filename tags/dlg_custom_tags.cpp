#include "tags/dlg_custom_tags.h"

#include "core/error.h"

namespace scrivlet {

// Placeholder until the dialog's logic lands.
void dlgCustomTags::Show() { throw invalidCallError(); }

}  // namespace scrivlet
