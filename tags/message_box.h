#pragma once
// The platform's message box, OK button only. Implemented by the stand-in (standard
// error) and by MessageBoxW (platform/win32).

#include <functional>

#include "core/text.h"

namespace scrivlet {

enum class MessageBoxIcon { None, CriticalStop };

using MessageBoxHandler =
    std::function<void(const String& text, const String& title, MessageBoxIcon icon)>;
void setMessageBoxHandler(MessageBoxHandler handler);

// Shows the box and returns when the user has closed it; without a handler it shows nothing.
void showMessageBox(const String& text, const String& title, MessageBoxIcon icon);

}  // namespace scrivlet
