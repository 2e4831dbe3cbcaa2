#include "core/module_identity.h"

#include <utility>

namespace scrivlet {
namespace {

ModuleIdentity& current() {
  static ModuleIdentity identity;
  return identity;
}

}  // namespace

const ModuleIdentity& moduleIdentity() { return current(); }
void setModuleIdentity(ModuleIdentity identity) { current() = std::move(identity); }

}  // namespace scrivlet
