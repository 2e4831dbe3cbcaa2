#pragma once
// The tag set and its file ScrivletINI.xml in the IDE's program folder.

#include <memory>

#include "addin/file_names.h"
#include "core/collection.h"
#include "tags/c_tag.h"
#include "tags/loomtree.h"

namespace scrivlet {

using TagCollection = Collection<std::shared_ptr<CTag>>;

class CDocTags {
 public:
  // The collection itself: tags are held by reference, keyed by TagName without regard to case.
  TagCollection& Tags() { return m_tags; }

  // Loads the set from the tag file; true when every child of its root was taken in.
  // A file that cannot be read ends in a message box, a child that cannot be taken in is
  // traced and ends the loading there.
  bool Init();
  // Writes the set to the tag file; failures are traced (a failing trace passes out). A
  // set that did not load whole holds fewer tags than the file, so it keeps the file.
  void save();

 private:
  std::shared_ptr<LoomtreeNode> getTagsAsXML();
  bool initTags(LoomtreeParser& parser);
  static String tagFilePath();  // the IDE's folder, a backslash, the file name

  TagCollection m_tags;
  bool m_bLoadedWhole = false;  // Init took in every tag of the file
};

}  // namespace scrivlet
