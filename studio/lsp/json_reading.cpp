#include "studio/lsp/json_reading.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scrivlet::studio::lsp {
namespace {

// Builds the value from the text's events, each container open on a stack.
class MessageBuilder final : public JsonEvents {
 public:
  Json take() { return std::move(root_); }

  void null() override { place(nullptr); }
  void boolean(bool value) override { place(value); }
  void integer(std::int64_t negative) override { place(negative); }
  void unsignedInteger(std::uint64_t value) override { place(value); }
  void floating(double value) override { place(value); }
  void string(std::string&& value) override { place(std::move(value)); }
  void key(std::string&& key) override { key_ = std::move(key); }
  void startObject() override { open(Json::object()); }
  void endObject() override { open_.pop_back(); }
  void startArray() override { open(Json::array()); }
  void endArray() override { open_.pop_back(); }

 private:
  // An open container; an object's keys by their hash, to the places of those keys.
  struct Open {
    Json* value;
    std::unordered_multimap<std::size_t, std::size_t> keys;
  };

  void open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      throw JsonTooLarge("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    open_.push_back({place(std::move(container)), {}});
  }

  // Where the value now stands: the root, the end of the open array, or the open object's
  // place for the key.
  Json* place(Json value) {
    if (++values_ > kMostValues) throw JsonTooLarge("JSON of more than " + std::to_string(kMostValues) + " values");
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    auto& into = open_.back();
    if (into.value->is_array()) {
      auto& array = into.value->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto& object = static_cast<Json::object_t::Container&>(into.value->get_ref<Json::object_t&>());
    const auto hash = std::hash<std::string>{}(key_);
    for (auto [at, end] = into.keys.equal_range(hash); at != end; ++at) {
      auto& member = object[at->second];
      if (member.first == key_) {
        member.second = std::move(value);
        return &member.second;
      }
    }
    into.keys.emplace(hash, object.size());
    object.emplace_back(std::move(key_), std::move(value));
    return &object.back().second;
  }

  Json root_;
  std::vector<Open> open_;
  std::string key_;
  std::size_t values_ = 0;
};

}  // namespace

Json readMessageJson(const std::string& body) {
  MessageBuilder builder;
  readJsonText(body, builder);
  return builder.take();
}

}  // namespace scrivlet::studio::lsp
