#pragma once
// An axis-aligned rectangle in 2D (canvas units or pixels), y up.
#include "engine/core/math.h"

namespace ronda {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the lower-left corner

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included, so a tap on a border counts.
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

/// Padding of a layout group, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

/// Where content sits inside a rectangle (text, layout children).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
/// 0, 0.5 or 1 along x (left to right) for an anchor.
float HorizontalFraction(TextAnchor a);
/// 0, 0.5 or 1 along y measured from the top (upper to lower).
float VerticalFractionFromTop(TextAnchor a);

}  // namespace ronda
