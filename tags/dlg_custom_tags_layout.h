#pragma once
// The Customize Doc Tags window as data, so that every view draws the same dialog.
// Lengths are twips; positions are left, top within the client area.
//   const auto& layout = dlgCustomTagsLayout();
//   layout.caption == u"Customize Doc Tags"; layout.clientWidth == 6585
//   layout.control(u"txtVal").top == 2970; layout.controls[0].name == u"OKButton"

#include <array>
#include <cstdint>

#include "core/text.h"

namespace scrivlet {

enum class DlgControlKind {
  ListView,       // report view, one column
  TextBox,        // single line
  CommandButton,
  RichTextBox,
};

struct DlgControlLayout {
  StringView name;
  DlgControlKind kind;
  std::int32_t left, top, width, height;
  StringView text;
  std::int32_t tabIndex;
  bool defaultButton;  // answers Enter
  bool cancelButton;   // answers Esc
};

struct DlgFontLayout {
  StringView name;
  double points;
  bool bold;
  bool italic;
};

struct DlgCustomTagsLayout {
  StringView caption;
  std::int32_t clientWidth, clientHeight;
  // The window: a fixed-size tool window (small caption) with a close box only.
  bool toolWindow;
  bool resizable;
  bool closeBox;
  bool minimizeBox;
  bool maximizeBox;
  bool showInTaskbar;

  std::array<DlgControlLayout, 5> controls;  // in tab order
  StringView listColumnHeader;                // lvTags' one column
  DlgFontLayout previewFont;                  // rtbPrev's font

  // The control of that name; throws invalidCallError() for another name.
  const DlgControlLayout& control(StringView name) const;
};

const DlgCustomTagsLayout& dlgCustomTagsLayout();

}  // namespace scrivlet
