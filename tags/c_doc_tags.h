#pragma once
// The tag set and its file ScrivletINI.xml in the IDE's program folder.

#include <memory>

#include "core/collection.h"
#include "tags/c_tag.h"
#include "tags/loomtree.h"

namespace scrivlet {

inline constexpr StringView kTagFileName = u"ScrivletINI.xml";

using TagCollection = Collection<std::shared_ptr<CTag>>;

class CDocTags {
 public:
  // The collection itself: tags are held by reference, keyed by TagName without regard to case.
  TagCollection& Tags() { return m_tags; }

  bool Init();  // loads the set from the tag file; failures end in a message box
  void save();  // writes the set to the tag file; failures are traced

 private:
  std::shared_ptr<LoomtreeNode> getTagsAsXML();
  bool initTags(LoomtreeParser& parser);

  TagCollection m_tags;
};

}  // namespace scrivlet
