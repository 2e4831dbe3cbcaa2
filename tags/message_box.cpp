#include "tags/message_box.h"

#include <utility>

namespace scrivlet {
namespace {

MessageBoxHandler& installed() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { installed() = std::move(handler); }

void showMessageBox(const String& text, const String& title, MessageBoxIcon icon) {
  if (installed()) installed()(text, title, icon);
}

}  // namespace scrivlet
