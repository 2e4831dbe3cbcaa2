#include "tags/c_tag.h"

#include "core/error.h"
#include "diagnostics/failure_handling.h"
#include "diagnostics/trace_log.h"

namespace scrivlet {

void CTag::createFromXML(const std::shared_ptr<LoomtreeNode>& xmlData) {
  if (!xmlData) throw objectNotSetError();
  setTagName(xmlData->getValue(u"Name"));
  setVal(xmlData->getValue(u"Val"));
}

std::shared_ptr<LoomtreeNode> CTag::getAsXML() {
  return tracingFailures(u"Tag::getAsXML", [&] {
    traceLog(u"Tag::GetAsXML", u"Starting Data: " + m_tagName + u" " + m_val);
    auto node = createLoomtreeNode();
    node->createElement(kLoomtreeElement, u"Tag");
    node->setValue(u"Name", m_tagName);
    node->setValue(u"Val", m_val);
    return node;
  });
}

}  // namespace scrivlet
