// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/host_selection.h"

namespace scrivlet::studio {
namespace {

using win32::kGet;
using win32::kMethod;
using win32::kPut;

// Carries out late-bound calls on the text selection: the table gives each name its id and allowed
// kinds, and invoke turns the id into a call on selection_. Members with arguments or a result are
// finished in a first switch, and the plain commands share one argument check before a second. Ids
// run from 0, the default member Text, to 9.
enum : DISPID {
  kText = DISPID_VALUE,
  kCurrentLine,
  kSelectLine,
  kCancel,
  kDelete,
  kCharRight,
  kSmartFormat,
  kEndOfLine,
  kLineUp,
  kGoToLine,
};

constexpr win32::DispatchMember kMembers[] = {
    {L"Text", kText, kGet | kPut},
    {L"CurrentLine", kCurrentLine, kGet},
    {L"SelectLine", kSelectLine, kMethod},
    {L"Cancel", kCancel, kMethod},
    {L"Delete", kDelete, kMethod},
    {L"CharRight", kCharRight, kMethod},
    {L"SmartFormat", kSmartFormat, kMethod},
    {L"EndOfLine", kEndOfLine, kMethod},
    {L"LineUp", kLineUp, kMethod},
    {L"GoToLine", kGoToLine, kMethod},
};

constexpr std::int32_t kExtend = 1;  // LineUp's first argument: extend the selection

}  // namespace

win32::DispatchMembers HostSelection::members() const { return kMembers; }

void HostSelection::invoke(win32::DispatchCall& call) {
  auto& selection = *selection_;
  switch (call.id()) {
    case kText:
      // Text is the one member with two kinds, so the id alone does not tell a read from a write.
      if (call.isPut()) {
        call.expectArguments(1);
        selection.setText(call.text(0));
      } else {
        call.expectArguments(0);
        call.returnText(selection.Text());
      }
      return;
    case kCurrentLine:
      call.expectArguments(0);
      call.returnInt32(selection.CurrentLine());
      return;
    case kLineUp: {
      call.expectArguments(2);
      // Only the value 1 extends; any other number passes false.
      const bool extend = call.int32(0) == kExtend;
      std::int16_t count = call.int16(1);
      selection.LineUp(extend, count);
      // count is a converted copy, so its value after LineUp has to be handed back explicitly.
      call.setInt16(1, count);
      return;
    }
    case kGoToLine: {
      call.expectArguments(1);
      std::int16_t line = call.int16(0);
      selection.GoToLine(line);
      call.setInt16(0, line);
      return;
    }
    default:
      break;
  }
  // The six commands left take no arguments. A new member that takes some must return from the
  // switch above, or its calls fail here.
  call.expectArguments(0);
  switch (call.id()) {
    case kSelectLine: return selection.SelectLine();
    case kCancel: return selection.Cancel();
    case kDelete: return selection.Delete();
    case kCharRight: return selection.CharRight();
    case kSmartFormat: return selection.SmartFormat();
    case kEndOfLine: return selection.EndOfLine();
    default: return;
  }
}

}  // namespace scrivlet::studio
