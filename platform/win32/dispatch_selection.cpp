// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/dispatch_selection.h"

namespace scrivlet::win32 {

// Forwards the add-in's text selection operations to the IDE's object by member name. Text and
// CurrentLine are property reads, setText is a property assignment, and the rest are method calls
// whose results are dropped.
String DispatchSelection::Text() { return asString(*selection_.get(L"Text")); }

void DispatchSelection::setText(const String& text) {
  selection_.put(L"Text", Variant::text(text).get());
}

std::int32_t DispatchSelection::CurrentLine() { return asInt32(*selection_.get(L"CurrentLine")); }

void DispatchSelection::SelectLine() { selection_.call(L"SelectLine"); }
void DispatchSelection::Cancel() { selection_.call(L"Cancel"); }
void DispatchSelection::Delete() { selection_.call(L"Delete"); }
void DispatchSelection::CharRight() { selection_.call(L"CharRight"); }
void DispatchSelection::SmartFormat() { selection_.call(L"SmartFormat"); }
void DispatchSelection::EndOfLine() { selection_.call(L"EndOfLine"); }

// count is passed as a pointer to the caller's own variable, so the IDE's object can write to it
// during the call. extend travels as a 32-bit 1 or 0, not as a VARIANT_BOOL, whose true is -1.
void DispatchSelection::LineUp(bool extend, std::int16_t& count) {
  selection_.call(L"LineUp", {Variant::int32(extend ? 1 : 0).get(), Variant::int16ByRef(&count).get()});
}

void DispatchSelection::GoToLine(std::int16_t& line) {
  selection_.call(L"GoToLine", {Variant::int16ByRef(&line).get()});
}

}  // namespace scrivlet::win32
