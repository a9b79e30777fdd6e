/*
 * Measures polylines and finds points on them by walking their segments in order, for lanes and
 * turn paths alike.
 */
#include "engine/kits/traffic/traffic_lane.h"

namespace ronda {

float PolylineLength(const std::vector<TrafficPoint>& pts) {
  float len = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    len += Vec3::Distance(pts[i - 1].position, pts[i].position);
  return len;
}

float TrafficLane::Length() const { return PolylineLength(points); }

Vector3 PointAlong(const std::vector<TrafficPoint>& pts, float distance, Vector3* tangent) {
  if (pts.empty()) return Vec3::zero;
  if (pts.size() == 1) {
    if (tangent) *tangent = Vec3::forward;
    return pts[0].position;
  }
  for (size_t i = 1; i < pts.size(); ++i) {
    Vector3 a = pts[i - 1].position, b = pts[i].position;
    float seg = Vec3::Distance(a, b);
    // The last segment takes whatever distance is left, and t is clamped. On segments of 10 and 5
    // m, distance 12 leaves 2, so t is 0.4.
    if (distance <= seg || i + 1 == pts.size()) {
      if (tangent) *tangent = Vec3::Normalized(b - a);
      float t = seg > 1e-4f ? Mathf::Clamp(distance / seg, 0.0f, 1.0f) : 0.0f;
      return a + (b - a) * t;
    }
    distance -= seg;
  }
  return pts.back().position;
}

}  // namespace ronda
