#pragma once
// Loomtree's node, the same on both hosts: an element with a name, named text values in
// the order first set and ordered element children. A node that createElement never made
// has none of these and reads as empty. Each host's parser builds trees of these from what
// its XML library reads, and writes them out with document(), so both write the same bytes:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Tags>
//     <Tag Name="Param" Val="&#9;@param &lt;x&gt;&#13;&#10;"/>
//   </Tags>
// (LF line breaks, two blanks a level; tab, CR and LF in a value as character references).

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tags/loomtree.h"

namespace scrivlet {

class LoomtreeElement final : public LoomtreeNode {
 public:
  String getText() override { return name_; }
  std::int16_t childCount() override;
  void createElement(const std::int32_t& kind, const String& name) override;
  bool getChild(const std::int16_t& index, std::shared_ptr<LoomtreeNode>& child) override;
  void setValue(const String& name, const String& value) override;
  void appendChild(const std::shared_ptr<LoomtreeNode>& child) override;
  String getValue(const String& name) override;

  // An element as read from a file, with its values and children added in file order. Of
  // two values of one name, getValue and setValue see the first.
  static std::shared_ptr<LoomtreeElement> read(String name);
  void addReadValue(String name, String value);
  void addReadChild(std::shared_ptr<LoomtreeElement> child) { children_.push_back(std::move(child)); }

  // The element named `name`: `element` itself or the first below it in document order.
  static std::shared_ptr<LoomtreeElement> find(const std::shared_ptr<LoomtreeElement>& element,
                                               const String& name);

  // The whole file with this element as its root; fails, before anything is written,
  // when the tree holds a node that is no element or a value XML cannot carry.
  std::string document() const;
  // document(), as a save writes it to `path`: refused (kLoomtreeCannotWrite) when a load
  // would refuse it (platform/loomtree/xml_limits.h), so that no save leaves a file that cannot be read:
  //   "Cannot write C:\IDE\ScrivletINI.xml: the new file is larger than the 8 MiB that Loomtree reads"
  std::string documentToSave(const String& path) const;

 private:
  void requireElement() const;
  bool holds(const LoomtreeElement* node) const;
  void checkWritable() const;
  void write(std::string& out, std::size_t level) const;

  bool element_ = false;
  String name_;
  std::vector<std::pair<String, String>> values_;
  std::unordered_map<String, std::size_t> valueAt_;  // the position in values_ of each name
  std::vector<std::shared_ptr<LoomtreeElement>> children_;
};

}  // namespace scrivlet
