#pragma once
// Who the running library is: its file name without extension (the source of its errors)
// and the module handle the IDE is given for the glyph bitmaps. The stand-in keeps the
// defaults; the DLL sets both when it is loaded.

#include <cstdint>

#include "core/text.h"

namespace scrivlet {

struct ModuleIdentity {
  String baseName = u"Scrivlet";
  std::intptr_t instanceHandle = 0;
};

const ModuleIdentity& moduleIdentity();
void setModuleIdentity(ModuleIdentity identity);

}  // namespace scrivlet
