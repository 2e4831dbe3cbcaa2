// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The COM class Commands (not creatable by clients): the dual _Commands over the add-in's
// Commands object. The IDE calls its commands by name on it; m_app and m_debugger take
// and give the IDE's objects as IDispatch.

#include <windows.h>

#include <ole2.h>

#include <memory>

#include "addin/commands.h"
#include "platform/win32/com_ptr.h"

namespace scrivlet::win32 {

// Throws Error when the object cannot be made.
ComPtr<IDispatch> createCommandsObject(std::shared_ptr<Commands> commands);

}  // namespace scrivlet::win32
