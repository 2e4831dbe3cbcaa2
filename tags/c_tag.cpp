#include "tags/c_tag.h"

#include "core/error.h"
#include "diagnostics/trace_log.h"

namespace scrivlet {

void CTag::createFromXML(const std::shared_ptr<LoomtreeNode>& xmlData) {
  if (!xmlData) throw objectNotSetError();
  setTagName(xmlData->getValue(u"Name"));
  setVal(xmlData->getValue(u"Val"));
}

std::shared_ptr<LoomtreeNode> CTag::getAsXML() {
  try {
    traceLog(u"Tag::GetAsXML", u"Starting Data: " + m_tagName + u" " + m_val);
    auto node = createLoomtreeNode();
    node->createElement(kLoomtreeElement, u"Tag");
    node->setValue(u"Name", m_tagName);
    node->setValue(u"Val", m_val);
    return node;
  } catch (const Error& error) {
    traceLog(u"Tag::getAsXML", u"Error: " + error.description());
    return nullptr;
  }
}

}  // namespace scrivlet
