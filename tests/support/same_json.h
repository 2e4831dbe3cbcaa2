#pragma once
// Two values alike down to each number's kind and each double's bits, where nlohmann's ==
// takes 1, 1u and 1.0 (and 0.0 and -0.0) for the same.
//   sameJson(Json::parse("[1]"), Json::parse("[1.0]")) == false

#include <cstring>
#include <nlohmann/json.hpp>

namespace scrivlet::testing {

inline bool sameJson(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !sameJson(x.value(), y.value())) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameJson(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_number_float()) {
    const double x = a.get<double>();
    const double y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

}  // namespace scrivlet::testing
