// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// The COM class Commands (not creatable by clients): the dual _Commands over the add-in's
// Commands object. The IDE calls its commands by name on it; m_app and m_debugger take
// and give the IDE's objects as IDispatch.
//   auto app = applicationFrom(pApp);   // a DispatchApplication whose SetAddInInfo hands
//                                       // the IDE createCommandsObject(commands)

#include <windows.h>

#include <ole2.h>

#include <memory>

#include "addin/commands.h"
#include "addin/ide.h"
#include "platform/win32/com/com_ptr.h"

namespace scrivlet::win32 {

// Throws Error when the object cannot be made.
ComPtr<IDispatch> createCommandsObject(std::shared_ptr<Commands> commands);

// The IDE's application object as the add-in holds it; nullptr for no object.
std::shared_ptr<IApplication> applicationFrom(IDispatch* pApp);

}  // namespace scrivlet::win32
