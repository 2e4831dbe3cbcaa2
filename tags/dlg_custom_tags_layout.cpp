#include "tags/dlg_custom_tags_layout.h"

#include "core/error.h"

namespace scrivlet {

const DlgControlLayout& DlgCustomTagsLayout::control(StringView name) const {
  for (const auto& each : controls) {
    if (each.name == name) return each;
  }
  throw invalidCallError();
}

const DlgCustomTagsLayout& dlgCustomTagsLayout() {
  static const DlgCustomTagsLayout layout{
      u"Customize Doc Tags",
      6585,
      3795,
      /*toolWindow=*/true,
      /*resizable=*/false,
      /*closeBox=*/true,
      /*minimizeBox=*/false,
      /*maximizeBox=*/false,
      /*showInTaskbar=*/false,
      {{
          {u"OKButton", DlgControlKind::CommandButton, 30, 3375, 1350, 375, u"OK", 0, false, false},
          {u"CancelButton", DlgControlKind::CommandButton, 1380, 3375, 1350, 375, u"Cancel", 1,
           false, false},
          {u"lvTags", DlgControlKind::ListView, 30, 15, 2700, 2925, u"", 2, false, false},
          {u"txtVal", DlgControlKind::TextBox, 30, 2970, 2700, 375, u"", 3, false, false},
          {u"rtbPrev", DlgControlKind::RichTextBox, 2760, 15, 3765, 3735, u"", 4, false, false},
      }},
      u"Tag",
      {u"Courier", 9.75, false, false},
  };
  return layout;
}

}  // namespace scrivlet
