#pragma once
// The add-in's two globals, set by the connection.

#include <memory>

#include "addin/ide.h"

namespace scrivlet {

class CDocTags;

extern std::shared_ptr<IApplication> gApp;   // set at each connection, never cleared
extern std::shared_ptr<CDocTags> gDocTags;   // from connection to the IDE's shutdown

}  // namespace scrivlet
