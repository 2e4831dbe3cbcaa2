#pragma once
// The ordered collection: items at positions 1..Count in insertion order, each optionally
// under a text key that is unique without regard to letter case.
//   Collection<String> c; c.Add(u"a"); c.Add(u"b", u"Key");
//   c.Item(2) == u"b"; c.Item(u"KEY") == u"b"; c.Item(3) throws subscriptError();
//   c.Item(u"x") throws invalidCallError(); c.Add(u"z", u"key") throws duplicateKeyError().

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/text.h"

namespace scrivlet {

template <class T>
class Collection {
 public:
  void Add(T item) { items_.push_back(std::move(item)); }

  void Add(T item, const String& key) {
    auto folded = foldCase(key);
    if (keys_.count(folded) != 0) throw duplicateKeyError();
    items_.push_back(std::move(item));
    keys_.emplace(std::move(folded), items_.size() - 1);
  }

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  const T& Item(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(items_.size())) throw subscriptError();
    return items_[static_cast<std::size_t>(position - 1)];
  }

  const T& Item(const String& key) const {
    const auto hit = keys_.find(foldCase(key));
    if (hit == keys_.end()) throw invalidCallError();
    return items_[hit->second];
  }

  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T> items_;
  std::unordered_map<String, std::size_t> keys_;
};

}  // namespace scrivlet
