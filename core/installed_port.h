#pragma once
// A port the host installs (once at start, or again for a session) and the core reads where
// it needs it: one slot per port type, empty until installed. The port's header names the
// type and says what an empty slot means.
//   using MessageBoxHandler = std::function<void(const String&, const String&, MessageBoxIcon)>;
//   InstalledPort<MessageBoxHandler>::install(win32MessageBox());
//   if (const auto& show = InstalledPort<MessageBoxHandler>::get()) show(text, title, icon);
// A factory's product, or the error a missing COM class gives:
//   createdBy(InstalledPort<FileSystemObjectFactory>::get())
//       // throws cannotCreateObjectError() (429) without a factory, and when it makes nothing

#include <utility>

#include "core/error.h"

namespace scrivlet {

template <class Port>
class InstalledPort {
 public:
  static void install(Port port) { slot() = std::move(port); }
  static const Port& get() { return slot(); }

 private:
  static Port& slot() {
    static Port port;
    return port;
  }
};

template <class Factory, class... Arguments>
auto createdBy(const Factory& factory, Arguments&&... arguments) {
  if (!factory) throw cannotCreateObjectError();
  auto made = factory(std::forward<Arguments>(arguments)...);
  if (!made) throw cannotCreateObjectError();
  return made;
}

}  // namespace scrivlet
