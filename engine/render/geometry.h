#pragma once
// Axis-aligned boxes for culling; rays (shared with the physics queries) and
// rectangles (shared with the UI) for picking and viewports.
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/rect.h"

namespace ronda {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
    Bounds b;
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
    return b;
  }
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  bool Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  /// The box that holds this one after `m` (rotation and scale included).
  Bounds Transformed(const Matrix4& m) const;
};

}  // namespace ronda
