/*
 * Refits an axis-aligned box around its transformed self by summing the absolute matrix columns,
 * scaled by the extents.
 */
#include "engine/render/geometry.h"

namespace ronda {

Bounds Bounds::Transformed(const Matrix4& m) const {
  Bounds b;
  b.center = Vector3(m * Vector4(center, 1.0f));
  const glm::mat3 r(m);
  b.extents = glm::abs(r[0]) * extents.x + glm::abs(r[1]) * extents.y + glm::abs(r[2]) * extents.z;
  return b;
}

}  // namespace ronda
