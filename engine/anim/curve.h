#pragma once
// A value over an input (time, a day fraction...): keys sorted by input,
// straight lines between them, flat before the first and after the last.
// No keys evaluates to 1.
#include <vector>

namespace ronda {

struct Curve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;

  Curve() = default;
  Curve(std::vector<Key> k) : keys(std::move(k)) {}
  float Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].time) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
      }
    return keys.back().value;
  }
};

}  // namespace ronda
