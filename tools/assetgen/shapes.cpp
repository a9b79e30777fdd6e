/*
 * Builds shapes as functions of a point, by combining canvas primitives or wrapping an existing
 * shape. The wrappers leave the inner shape alone and apply the inverse transform to the sample
 * point. Returned closures capture by value, so they outlive the call that made them.
 */
#include "tools/assetgen/shapes.h"

#include <cmath>

namespace gen {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Shape RotRect(float cx, float cy, float w, float h, float deg, float radius) {
  float a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
  Shape base = RoundRect(-w / 2, -h / 2, w / 2, h / 2, radius);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    // Turns the offset back by `deg` into the rectangle's own axes. At 90 degrees the offset (0,
    // 5) becomes (5, 0), so the width then runs along y.
    return base(dx * c + dy * s, -dx * s + dy * c);
  };
}

Shape Gear(Vec2 c, float r0, float r1, int teeth, float hole) {
  Shape g = Circle(c, r0);
  float tw = 2 * kPi * r0 / float(teeth) * 0.5f;
  for (int i = 0; i < teeth; ++i) {
    float a = 360.0f * float(i) / float(teeth);
    // With r0 = 40 and r1 = 50, mid is 44 and the bar 18 long, so its inner end sits at radius 35,
    // sunk into the disc to leave no gap.
    float rad = a * kPi / 180, mid = (r0 + r1) / 2 - 1;
    g = Union(g,
              RotRect(c.x + mid * std::cos(rad), c.y + mid * std::sin(rad), r1 - r0 + 8, tw, a, 2));
  }
  return Subtract(g, Circle(c, hole));
}

Shape CarSide(float x0, float y0, float x1, float y1) {
  float w = x1 - x0, h = y1 - y0;
  auto P = [&](float u, float v) { return Vec2{x0 + u * w, y0 + v * h}; };
  Shape body = Polygon({P(0.02f, 0.80f), P(0.03f, 0.55f), P(0.22f, 0.48f), P(0.36f, 0.14f),
                        P(0.68f, 0.14f), P(0.83f, 0.46f), P(0.97f, 0.52f), P(0.99f, 0.80f)});
  body = Offset(body, 0.015f * w);
  float r = 0.14f * w;
  Shape wheels = Union(Circle(P(0.24f, 0.80f), r), Circle(P(0.78f, 0.80f), r));
  Shape arches = Union(Circle(P(0.24f, 0.80f), r * 1.22f), Circle(P(0.78f, 0.80f), r * 1.22f));
  Shape windows =
      Union(Polygon({P(0.30f, 0.47f), P(0.40f, 0.22f), P(0.50f, 0.22f), P(0.50f, 0.47f)}),
            Polygon({P(0.54f, 0.47f), P(0.54f, 0.22f), P(0.65f, 0.22f), P(0.76f, 0.47f)}));
  // The arches must be cut before the wheels join, or they would remove the wheels too.
  return Union(Subtract(Subtract(body, arches), windows), Offset(wheels, -0.035f * w));
}

Shape ShieldShape(float x0, float y0, float x1, float y1) {
  float w = x1 - x0, h = y1 - y0;
  std::vector<Vec2> pts;
  pts.push_back({x0, y0 + 0.08f * h});
  pts.push_back({x0 + 0.5f * w, y0});
  pts.push_back({x1, y0 + 0.08f * h});
  // Curved flanks down to the point.
  for (int i = 0; i <= 12; ++i) {
    float t = float(i) / 12.0f;
    float x = x1 - (0.5f * w) * (t * t);
    float y = y0 + 0.08f * h + (0.92f * h) * std::sin(t * kPi / 2);
    pts.push_back({x, y});
  }
  // Starts at 11 because i = 12, the bottom tip, is already in the list; counting down keeps the
  // outline one continuous ring.
  for (int i = 11; i >= 0; --i) {
    float t = float(i) / 12.0f;
    float x = x0 + (0.5f * w) * (t * t);
    float y = y0 + 0.08f * h + (0.92f * h) * std::sin(t * kPi / 2);
    pts.push_back({x, y});
  }
  return Polygon(std::move(pts));
}

Shape Bolt(float x0, float y0, float x1, float y1) {
  float w = x1 - x0, h = y1 - y0;
  auto P = [&](float u, float v) { return Vec2{x0 + u * w, y0 + v * h}; };
  return Polygon({P(0.58f, 0.0f), P(0.12f, 0.56f), P(0.46f, 0.56f), P(0.36f, 1.0f), P(0.88f, 0.40f),
                  P(0.54f, 0.40f), P(0.70f, 0.0f)});
}

Shape Person(float x0, float y0, float x1, float y1) {
  float w = x1 - x0, h = y1 - y0;
  Shape head = Circle({x0 + 0.5f * w, y0 + 0.28f * h}, 0.22f * std::min(w, h));
  // The ellipse is centred on the bottom edge, so the intersection keeps just its upper half as
  // shoulders.
  Shape body = Intersect(Ellipse({x0 + 0.5f * w, y0 + 1.0f * h}, 0.46f * w, 0.48f * h),
                         Rect(x0, y0, x1, y1));
  return Union(head, body);
}

Shape Translate(Shape s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}
Shape MirrorX(Shape s, float axis) {
  return [=](float x, float y) { return s(2 * axis - x, y); };
}
Shape ScaleAbout(Shape s, float cx, float cy, float k) {
  // With k = 2, a point 10 from the centre samples the shape at 5; multiplying the result by k
  // turns distances back into outer units.
  return [=](float x, float y) { return s(cx + (x - cx) / k, cy + (y - cy) / k) * k; };
}
Shape RotateAbout(Shape s, float cx, float cy, float deg) {
  float a = deg * kPi / 180, c = std::cos(a), sn = std::sin(a);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return s(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
  };
}

}  // namespace gen
