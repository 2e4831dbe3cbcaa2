#pragma once
// Stand-in only: the person at the terminal works the Customize Doc Tags window that a
// headless view holds, until it unloads. After every key the terminal shows what each
// control holds, laid out by layOutOnTerminal(), and each key or click becomes the act on
// the controls that it is in the real window (HeadlessDialogView's acts):
//   Tab, Shift+Tab       the focus to the next, the previous control in tab order; into the
//                        value box, all of its text selected
//   Up, Down, PageUp, PageDown, Home, End, a letter
//                        in the list: the item above, below, a page on, the first, the last,
//                        the next whose text begins with the letter, each selected as a click
//                        selects it (which gives the value box the focus)
//   Up, Down             in the value box too: the item above, below, the focus staying there
//   keys, Backspace, Delete, Left, Right, Home, End, Shift with the four
//                        in the value box: edit at its cursor, typing over the selection, one
//                        Change per key that changes the text (so the preview follows at once);
//                        Ctrl-A, Ctrl-E to its start, its end; Ctrl-U, Ctrl-K, Ctrl-W delete to
//                        the start, to the end, the word before the cursor
//   keys, Backspace      in the preview: typed at its end; the dialog rebuilds it
//   Up, Down, PageUp, PageDown, Home, End, the wheel
//                        in the preview (the wheel over it): scroll its wrapped lines
//   Enter, Space         on OK or Cancel: clicks it (Space in a box types a blank)
//   Esc, Ctrl-C          the close box (Ctrl-C, SIGTERM and SIGHUP: see TerminalSignals)
//   Ctrl-L               every cell drawn again
//   a click              on an item, below the items, on a button, on "[X]"; into the
//                        value box or the preview, to give it the focus
// A sequence or Alt with a key that means none of these does nothing. The control with the
// focus shows it: the list and the preview in a doubled frame, a button as ">OK<" between
// its brackets, the value box with the cursor in it (its selection in reverse). A long value
// scrolls across its box; the preview's lines wrap at its frame, and a mark on the frame
// shows that more is above or below. Where the terminal has a row to spare, its bottom row
// names the main keys. On a terminal smaller than the layout's smallest a message says so
// in place of the window (Esc still closes it), until the terminal is resized.
//   useHeadlessDialogUser(user, [&terminal](HeadlessDialogView& view) { workAtTerminal(terminal, view); });

#include "platform/linux/headless_dialog_view.h"
#include "platform/terminal/terminal.h"

namespace scrivlet::standin {

void workAtTerminal(Terminal& terminal, HeadlessDialogView& view);

}  // namespace scrivlet::standin
