/*
 * Works out world points for lines, and bounding boxes for lines and text, without building any
 * drawable geometry.
 */
#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/text_mesh.h"

namespace ronda {

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (worldSpace_) return points_;
  std::vector<Vector3> out;
  out.reserve(points_.size());
  const Matrix4 m = transform().localToWorldMatrix();
  for (const Vector3& p : points_) out.push_back(Vector3(m * Vector4(p, 1.0f)));
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> pts = WorldPoints();
  if (pts.empty()) return Bounds(transform().position(), Vector3(0));
  Bounds b(pts[0], Vector3(0));
  for (const Vector3& p : pts) b.Encapsulate(p);
  // The ribbon reaches half its width to each side of the points; widths 1 and 3 pad by 1.5.
  b.extents += Vector3(std::max(startWidth_, endWidth_) * 0.5f);
  return b;
}

Bounds TextMesh::bounds() const {
  // A generous box: the longest line at about half an em per character.
  size_t longest = 0, current = 0, lines = 1;
  for (char c : text_) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  float h = lineHeight();
  // Bytes were counted, so markup and UTF-8 continuation bytes add to the width. With h and
  // spacing 1, lines of 2 and 4 characters give 4 * 0.6 + 1 = 3.4 wide and 3 high.
  Vector3 size(float(longest) * h * 0.6f + h, float(lines) * h * lineSpacing_ + h, h);
  Vector3 s = transform().lossyScale();
  return Bounds(transform().position(),
                size * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
}

}  // namespace ronda
