#include "addin/mglobal.h"

namespace scrivlet {

std::shared_ptr<IApplication> gApp;
std::shared_ptr<CDocTags> gDocTags;

}  // namespace scrivlet
