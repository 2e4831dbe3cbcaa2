#pragma once
// Stand-in only: the person at the terminal works the Customize Doc Tags window that a
// headless view holds, until it unloads. After every key the terminal shows what each
// control holds, laid out by layOutOnTerminal(), and each key or click becomes the act on
// the controls that it is in the real window (HeadlessDialogView's acts):
//   Tab, Shift+Tab       the focus to the next, the previous control in tab order
//   Up, Down             in the list: the item above, below, selected as a click selects it
//   keys, Backspace, Delete, Left, Right, Home, End
//                        in the value box: edit at its cursor, one Change per key that
//                        changes the text (so the preview follows at once)
//   keys, Backspace      in the preview: typed at its end; the dialog rebuilds it
//   Enter, Space         on OK or Cancel: clicks it (Space in a box types a blank)
//   Esc                  the close box
//   a click              on an item, below the items, on a button, on "[X]"; into the
//                        value box or the preview, to give it the focus
// The control with the focus shows it: the list and the preview in a doubled frame, a
// button as ">OK<" between its brackets, the value box with the cursor in it. A long value scrolls across
// its box; the preview's lines are clipped to its frame. On a terminal smaller than the
// layout's smallest a message says so in place of the window (Esc still closes it), until
// the terminal is resized.
//   useHeadlessDialogUser(user, [&terminal](HeadlessDialogView& view) { workAtTerminal(terminal, view); });

#include "platform/standin/headless_dialog_view.h"
#include "platform/standin/terminal.h"

namespace scrivlet::standin {

void workAtTerminal(Terminal& terminal, HeadlessDialogView& view);

}  // namespace scrivlet::standin
