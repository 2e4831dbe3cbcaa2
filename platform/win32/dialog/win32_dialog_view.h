#pragma once
// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
// The dialog's window on Windows: a fixed-size tool window of our own class, without owner
// and not in the task bar, captioned "Customize Doc Tags", its client area and five
// controls laid out from dlgCustomTagsLayout() at the screen's resolution and created in
// tab order: the buttons "OK" and "Cancel" (plain push buttons: Enter and Escape click
// neither), the report-view list view with its column "Tag", the single-line edit and the
// rich edit in "Courier" 9.75 point. The preview shows a longer text's first 32,767
// characters (the rich edit's limit); the value box takes a value of any length.
//   setDlgCustomTagsViewFactory(win32DialogViewFactory());
//   dlgCustomTags().Show();   // the window is created, shown and its messages run until unload
//
// What the controls raise, as the dialog expects it:
// - Form_Activate once, when the window first becomes active (from a message posted then).
// - A new selection in the list, by mouse or keyboard: lvTags_ItemClick with its key; a left
//   click in the list: lvTags_Click after it (and ItemClick before it when the clicked item
//   was selected already). selectTagItem raises nothing.
// - txtVal_Change and rtbPrev_Change for every change of the edit or the rich edit; for
//   setValText and setPreviewText exactly once, inside the call.
// - The buttons' clicks, and Form_CloseBoxClick for the close box (WM_CLOSE).
// A failure that a handler raises from the window's messages unloads the window; showModal
// rethrows it once its loop has ended, as if the handler had been called from there.

#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::win32 {

inline constexpr wchar_t kDlgCustomTagsClass[] = L"ScrivletDlgCustomTags";

DlgCustomTagsViewFactory win32DialogViewFactory();

}  // namespace scrivlet::win32
