#include "core/module_identity.h"

#include <utility>

#include "core/installed_port.h"

namespace scrivlet {

const ModuleIdentity& moduleIdentity() { return InstalledPort<ModuleIdentity>::get(); }
void setModuleIdentity(ModuleIdentity identity) { InstalledPort<ModuleIdentity>::install(std::move(identity)); }

}  // namespace scrivlet
