#include "tags/message_box.h"

#include <utility>

#include "core/installed_port.h"

namespace scrivlet {

void setMessageBoxHandler(MessageBoxHandler handler) { InstalledPort<MessageBoxHandler>::install(std::move(handler)); }

void showMessageBox(const String& text, const String& title, MessageBoxIcon icon) {
  if (const auto& show = InstalledPort<MessageBoxHandler>::get()) show(text, title, icon);
}

}  // namespace scrivlet
