#pragma once
// The class the IDE creates and connects. Connecting makes the Commands object, registers
// the commands "Scrivlet" and "CustomizeDoc" (with toolbar buttons on the first connection
// only) and loads the tag set; errors pass out to the IDE as the call's failure.
//   DSAddin addin;
//   addin.IDSAddIn_OnConnection(app, -1, 7) == -1   // app saw SetAddInInfo, 2 commands, 2 buttons
//   addin.IDSAddIn_OnConnection(app, 0, 40000)      // throws overflowError()
//   addin.IDSAddIn_OnDisconnection(0);              // saves gDocTags unless the IDE announced shutdown

#include <cstdint>
#include <memory>

#include "addin/commands.h"
#include "addin/ide.h"
#include "core/text.h"

namespace scrivlet {

// The command strings: name, then the texts the IDE shows, separated by LF.
inline constexpr StringView kScrivletCommandString =
    u"Scrivlet\nScrivlet Util\nScrivlet Util\nScrivlet Util";
inline constexpr StringView kCustomizeDocCommandString =
    u"CustomizeDoc\nCustomize Documentation\nCustomize Documentation\nCustomize Documentation";

class DSAddin {
 public:
  // The connection's result, -1 (true).
  std::int16_t IDSAddIn_OnConnection(std::shared_ptr<IApplication> pApp, std::int16_t bFirstTime,
                                     std::int32_t dwCookie);
  void IDSAddIn_OnDisconnection(std::int16_t bLastTime);
  String Description() const { return String(); }

  std::int16_t m_cookie() const { return m_cookie_; }
  const std::shared_ptr<Commands>& m_commands() const { return m_commands_; }

 private:
  std::int16_t m_cookie_ = 0;
  std::shared_ptr<Commands> m_commands_;
};

}  // namespace scrivlet
