#pragma once
// One documentation tag: its name (its key in the set) and the lead-in it contributes.

#include <memory>

#include "core/text.h"
#include "tags/loomtree.h"

namespace scrivlet {

class CTag {
 public:
  const String& TagName() const { return m_tagName; }
  const String& Val() const { return m_val; }
  void setTagName(const String& sVal) { m_tagName = sVal; }
  void setVal(const String& sVal) { m_val = sVal; }

  // TagName and Val from the node's "Name" and "Val"; failures pass out.
  void createFromXML(const std::shared_ptr<LoomtreeNode>& xmlData);
  // A new "Tag" element, or nullptr after a failure (traced).
  std::shared_ptr<LoomtreeNode> getAsXML();

 private:
  String m_tagName;
  String m_val;
};

}  // namespace scrivlet
