#pragma once
// The Customize Doc Tags window and its five controls as the dialog sees them: what it
// writes to them, what it reads back, and the events they raise to it. Implemented by the
// headless view (platform/linux) and by the Win32 dialog (platform/win32); both lay the
// window out from dlgCustomTagsLayout().
//
// Writes raise their Change event at once, inside the write:
//   view.setValText(u"x");      // events.txtVal_Change() runs before this returns
//   view.setPreviewText(u"");   // events.rtbPrev_Change() likewise
// A click on a list item selects it, then raises lvTags_ItemClick(key), then lvTags_Click().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/text.h"

namespace scrivlet {

// Raised by the window and its controls to the dialog. Load is not among them: the
// dialog raises it itself when it has created its view.
struct DlgCustomTagsEvents {
  virtual ~DlgCustomTagsEvents() = default;
  virtual void Form_Activate() = 0;                        // first activation of the window
  virtual void Form_CloseBoxClick() = 0;                   // the caption's close box
  virtual void lvTags_ItemClick(const String& itemKey) = 0;
  virtual void lvTags_Click() = 0;
  virtual void txtVal_Change() = 0;
  virtual void rtbPrev_Change() = 0;
  virtual void OKButton_Click() = 0;
  virtual void CancelButton_Click() = 0;
};

struct DlgCustomTagsView {
  virtual ~DlgCustomTagsView() = default;

  // lvTags: items in the order added, each with a key and a text.
  virtual void addTagItem(const String& key, const String& text) = 0;
  virtual std::int32_t tagItemCount() = 0;
  virtual void selectTagItem(std::int32_t position) = 0;      // 1-based; raises nothing
  virtual std::optional<String> selectedTagKey() = 0;        // nullopt: nothing selected
  virtual std::int32_t tagListWidth() = 0;                   // twips
  virtual void setTagColumnWidth(std::int32_t twips) = 0;    // the first (only) column

  // txtVal
  virtual String valText() = 0;
  virtual void setValText(const String& text) = 0;
  virtual void focusVal() = 0;  // keyboard focus to the value box

  // rtbPrev
  virtual String previewText() = 0;
  virtual void setPreviewText(const String& text) = 0;

  // The window: showModal raises Form_Activate when the window first becomes active, then
  // runs the user's interaction and returns once unload has been called (also when that
  // happened inside Form_Activate).
  virtual void showModal() = 0;
  virtual void unload() = 0;
};

// Creating the view: the host installs the factory once.
using DlgCustomTagsViewFactory =
    std::function<std::unique_ptr<DlgCustomTagsView>(DlgCustomTagsEvents& events)>;
void setDlgCustomTagsViewFactory(DlgCustomTagsViewFactory factory);
// Throws cannotCreateObjectError() while no factory is installed.
std::unique_ptr<DlgCustomTagsView> createDlgCustomTagsView(DlgCustomTagsEvents& events);

}  // namespace scrivlet
