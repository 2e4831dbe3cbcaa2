#pragma once
// The Customize Doc Tags dialog: edits the values of gDocTags in place, with a preview.

namespace scrivlet {

class dlgCustomTags {
 public:
  // Shows the dialog modally, without an owner; returns when it has closed.
  void Show();
};

}  // namespace scrivlet
