// Loomtree's node and the tag file's XML, written here for both hosts' libraries alike.
#include "platform/loomtree/loomtree_element.h"

#include "core/error.h"
#include "core/int16.h"
#include "tags/loomtree_errors.h"
#include "platform/loomtree/xml_characters.h"
#include "platform/loomtree/xml_limits.h"

namespace scrivlet {
namespace {

void checkName(const String& name) {
  if (!isXmlName(name)) throw loomtreeError(kLoomtreeNotAName, u"Not an XML name: \"" + name + u"\"");
}

void writeValueText(std::string& out, const String& value) {
  for (const char c : toUtf8(value)) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::int16_t LoomtreeElement::childCount() { return toInt16(static_cast<std::int64_t>(children_.size())); }

void LoomtreeElement::createElement(const std::int32_t& kind, const String& name) {
  if (kind != kLoomtreeElement) throw invalidCallError();
  checkName(name);
  element_ = true;
  name_ = name;
  values_.clear();
  valueAt_.clear();
  children_.clear();
}

bool LoomtreeElement::getChild(const std::int16_t& index, std::shared_ptr<LoomtreeNode>& child) {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return false;
  child = children_[static_cast<std::size_t>(index)];
  return true;
}

void LoomtreeElement::setValue(const String& name, const String& value) {
  requireElement();
  checkName(name);
  if (const auto held = valueAt_.find(name); held != valueAt_.end()) {
    values_[held->second].second = value;
    return;
  }
  addReadValue(name, value);
}

// A node that is not an element may be appended; document() refuses a tree that holds one.
void LoomtreeElement::appendChild(const std::shared_ptr<LoomtreeNode>& child) {
  requireElement();
  auto element = std::dynamic_pointer_cast<LoomtreeElement>(child);
  if (!element) throw loomtreeError(kLoomtreeCannotAppend, u"The child is not a Loomtree node");
  if (element->holds(this)) throw loomtreeError(kLoomtreeCannotAppend, u"A node cannot be its own descendant");
  children_.push_back(std::move(element));
}

String LoomtreeElement::getValue(const String& name) {
  const auto held = valueAt_.find(name);
  return held == valueAt_.end() ? String() : values_[held->second].second;
}

void LoomtreeElement::addReadValue(String name, String value) {
  valueAt_.emplace(name, values_.size());
  values_.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<LoomtreeElement> LoomtreeElement::read(String name) {
  auto element = std::make_shared<LoomtreeElement>();
  element->element_ = true;
  element->name_ = std::move(name);
  return element;
}

std::shared_ptr<LoomtreeElement> LoomtreeElement::find(const std::shared_ptr<LoomtreeElement>& element,
                                                       const String& name) {
  if (element->name_ == name) return element;
  for (const auto& child : element->children_) {
    if (auto hit = find(child, name)) return hit;
  }
  return nullptr;
}

std::string LoomtreeElement::document() const {
  checkWritable();
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  write(out, 0);
  out += '\n';
  return out;
}

std::string LoomtreeElement::documentToSave(const String& path) const {
  auto bytes = document();
  try {
    checkXmlLimits(bytes, u"the new file");
  } catch (const Error& refused) {
    throw loomtreeError(kLoomtreeCannotWrite, u"Cannot write " + path + u": " + refused.description());
  }
  return bytes;
}

void LoomtreeElement::requireElement() const {
  if (!element_) throw loomtreeError(kLoomtreeNotAnElement, u"The node is not an element");
}

bool LoomtreeElement::holds(const LoomtreeElement* node) const {
  if (this == node) return true;
  for (const auto& child : children_) {
    if (child->holds(node)) return true;
  }
  return false;
}

void LoomtreeElement::checkWritable() const {
  if (!element_) throw loomtreeError(kLoomtreeNotAnElement, u"The tree holds a node that is not an element");
  for (const auto& [name, value] : values_) {
    if (const auto bad = firstCharacterXmlCannotCarry(value)) {
      throw loomtreeError(kLoomtreeCharacterNotAllowed, u"The value " + name + u" of " + name_ +
                                                            u" holds the character " + codePointName(*bad) +
                                                            u", which an XML file cannot carry");
    }
  }
  for (const auto& child : children_) child->checkWritable();
}

void LoomtreeElement::write(std::string& out, std::size_t level) const {
  out += '<';
  out += toUtf8(name_);
  for (const auto& [name, value] : values_) {
    out += ' ';
    out += toUtf8(name);
    out += "=\"";
    writeValueText(out, value);
    out += '"';
  }
  if (children_.empty()) {
    out += "/>";
    return;
  }
  out += ">\n";
  for (const auto& child : children_) {
    out.append(2 * (level + 1), ' ');
    child->write(out, level + 1);
    out += '\n';
  }
  out.append(2 * level, ' ');
  out += "</";
  out += toUtf8(name_);
  out += '>';
}

}  // namespace scrivlet
