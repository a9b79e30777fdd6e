#include "engine/render/car_body.h"

#include <algorithm>

namespace ronda {
namespace {

// Catmull-Rom through the profile samples, in t.
CarBodyShape::Section Sample(const std::vector<CarBodyShape::Section>& p, float t) {
  if (t <= p.front().t) return p.front();
  if (t >= p.back().t) return p.back();
  size_t i = 1;
  while (i < p.size() - 1 && p[i].t < t) ++i;
  const auto& a = p[i - 1];
  const auto& b = p[i];
  const auto& a0 = i >= 2 ? p[i - 2] : a;
  const auto& b1 = i + 1 < p.size() ? p[i + 1] : b;
  float u = (t - a.t) / std::max(b.t - a.t, 1e-5f);
  auto cr = [u](float p0, float p1, float p2, float p3) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * u3);
  };
  return {t, cr(a0.bottom, a.bottom, b.bottom, b1.bottom), cr(a0.top, a.top, b.top, b1.top),
          cr(a0.halfWidth, a.halfWidth, b.halfWidth, b1.halfWidth)};
}

float SignedPow(float v, float e) { return (v < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(v), e); }

// The glass starts this far above the belt line.
constexpr float kGlassAboveBelt = 0.04f;

}  // namespace

namespace {
// Whether (x, y) lies inside the cross-section at t.
bool InsideSection(const CarBodyShape& s, float t, float x, float y) {
  CarBodyShape::Section sec = Sample(s.profile, t);
  float mid = (sec.bottom + sec.top) * 0.5f, half = (sec.top - sec.bottom) * 0.5f;
  if (half <= 0) return false;
  float above = std::max(0.0f, (y - s.beltline) / std::max(sec.top - s.beltline, 0.05f));
  float w = s.width * 0.5f * sec.halfWidth * (1.0f - s.tumblehome * above * above);
  if (w <= 0) return false;
  float e = std::max(s.squareness, 1.0f);
  return std::pow(std::fabs(x / w), e) + std::pow(std::fabs((y - mid) / half), e) <= 1.0f;
}
}  // namespace

Vector3 CarBodySurfacePoint(const CarBodyShape& s, float x, float y, bool front) {
  for (int i = 0; i <= 400; ++i) {
    float t = front ? i / 400.0f : 1.0f - i / 400.0f;
    if (InsideSection(s, t, x, y)) return {x, y, s.length * (0.5f - t)};
  }
  return {x, y, 0};
}

std::shared_ptr<Mesh> BuildCarBody(const CarBodyShape& s) {
  const int R = std::max(s.rings, 4);
  const int A = std::max(s.around, 8) & ~1;
  const float halfW = s.width * 0.5f;
  const float e = 2.0f / std::max(s.squareness, 1.0f);
  // Positions on a (rings + 2 end caps) x around grid; ring 0 and R+1 pinch the ends closed.
  std::vector<Vector3> grid(size_t(R + 2) * A);
  auto at = [&](int r, int a) -> Vector3& { return grid[size_t(r) * A + size_t((a + A) % A)]; };
  for (int r = 0; r < R + 2; ++r) {
    float t = r == 0 ? 0.0f : r == R + 1 ? 1.0f : float(r - 1) / float(R - 1);
    CarBodyShape::Section sec = Sample(s.profile, t);
    float pinch = (r == 0 || r == R + 1) ? 0.12f : 1.0f;
    float z = s.length * (0.5f - t);
    if (r == 0) z += 0.02f;
    if (r == R + 1) z -= 0.02f;
    float mid = (sec.bottom + sec.top) * 0.5f, half = (sec.top - sec.bottom) * 0.5f;
    auto point = [&](float ang) {
      float cx = SignedPow(std::cos(ang), e), cy = SignedPow(std::sin(ang), e);
      float y = mid + cy * half * pinch;
      float above = std::max(0.0f, (y - s.beltline) / std::max(sec.top - s.beltline, 0.05f));
      float x = cx * halfW * sec.halfWidth * (1.0f - s.tumblehome * above * above) * pinch;
      return Vector3(x, y, z);
    };
    const float step = 2 * Mathf::PI / float(A);
    for (int a = 0; a < A; ++a) {
      // a = 0 at the bottom centre, running up the right side (+x), over the roof and down the
      // left.
      at(r, a) = point(-Mathf::PI * 0.5f + step * float(a));
    }
    // The window's lower edge: on each side the grid row nearest the glass
    // line moves onto it, so the edge runs straight instead of in steps.
    const float edge = s.beltline + kGlassAboveBelt;
    if (pinch == 1.0f && sec.top > edge + 0.05f && sec.bottom < edge) {
      float sinEdge = (edge - mid) / std::max(half, 1e-4f);
      float u = std::asin(Mathf::Clamp(SignedPow(sinEdge, 1.0f / e), -1.0f, 1.0f));
      for (float ang : {u, Mathf::PI - u}) {
        float k = (ang + Mathf::PI * 0.5f) / step;
        int a = int(std::lround(k));
        if (a <= 0 || a >= A / 2 + (ang > Mathf::PI * 0.5f ? A / 2 : 0)) continue;
        at(r, a) = point(ang);
      }
    }
  }
  auto normalAt = [&](int r, int a) {
    int r0 = std::max(r - 1, 0), r1 = std::min(r + 1, R + 1);
    Vector3 dr = at(r1, a) - at(r0, a);
    Vector3 da = at(r, a + 1) - at(r, a - 1);
    // Rings run backwards and points go up the right side: dr x da faces out
    // everywhere on the grid, the nose included.
    return Vec3::Normalized(glm::cross(dr, da));
  };

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "CarBody";
  std::vector<uint32_t> paint, glass;
  const float sill = 0.22f;
  // Where the roof is flat enough to carry the roof band (unit number from above).
  float roofT0 = 1, roofT1 = 0;
  for (int i = 0; i <= 100; ++i) {
    float t = i / 100.0f;
    if (Sample(s.profile, t).top > s.beltline + 0.75f * (1.45f - s.beltline)) {
      roofT0 = std::min(roofT0, t);
      roofT1 = std::max(roofT1, t);
    }
  }
  if (roofT1 <= roofT0) {
    roofT0 = 0.4f;
    roofT1 = 0.75f;
  }
  auto uvFor = [&](const Vector3& p, const Vector3& n, bool isGlass) {
    // Livery pictures run front to back left to right as seen from the right side.
    float along = (p.z / s.length) + 0.5f;  // 1 at the front
    float u = p.x >= 0 ? along : 1.0f - along;
    float img;  // picture row from the top, 0..512
    if (isGlass) {
      img = 135;
    } else if (p.y > s.beltline + 0.05f && n.y > 0.55f) {
      // The roof band, across the roof from the right edge to the left.
      img = Mathf::Clamp(60.0f - (p.x / (halfW * 0.8f)) * 60.0f, 2.0f, 118.0f);
      u = Mathf::Clamp01(((0.5f - p.z / s.length) - roofT0) / (roofT1 - roofT0));
    } else if (std::fabs(n.z) > 0.6f) {
      // Nose and tail: the stripes carry on at their height; the lettering,
      // painted mid-door, stays on the sides.
      float k = Mathf::Clamp01((s.beltline - p.y) / (s.beltline - sill));
      img = 150.0f + k * (512.0f - 150.0f);
      float across = 0.5f + p.x / s.width;
      u = n.z > 0 ? 0.955f + 0.04f * across : 0.005f + 0.04f * across;
    } else {
      float k = Mathf::Clamp01((s.beltline - p.y) / (s.beltline - sill));
      img = 150.0f + k * (512.0f - 150.0f);
    }
    return Vector2(u, 1.0f - img / 512.0f);
  };
  for (int r = 0; r < R + 1; ++r)
    for (int a = 0; a < A; ++a) {
      int ids[4][2] = {{r, a}, {r, a + 1}, {r + 1, a + 1}, {r + 1, a}};
      Vector3 c(0);
      for (auto& id : ids) c += at(id[0], id[1]);
      c *= 0.25f;
      Vector3 cn = normalAt(r, a);
      // Glass: the cabin's sides, windscreen and rear window (above the belt,
      // not the roof top: flat and facing neither forward nor back).
      bool roof = cn.y > 0.72f && std::fabs(cn.z) < 0.4f;
      bool isGlass = c.y > s.beltline + kGlassAboveBelt && !roof && r > 0 && r < R;
      uint32_t base = uint32_t(mesh->vertices.size());
      for (auto& id : ids) {
        MeshVertex v;
        v.position = at(id[0], id[1]);
        v.normal = normalAt(id[0], id[1]);
        v.uv = uvFor(v.position, cn, isGlass);
        mesh->vertices.push_back(v);
      }
      auto& list = isGlass ? glass : paint;
      list.insert(list.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  // Close the pinched ends with fans.
  for (int end = 0; end < 2; ++end) {
    int r = end == 0 ? 0 : R + 1;
    Vector3 centre(0);
    for (int a = 0; a < A; ++a) centre += at(r, a);
    centre /= float(A);
    Vector3 n(0, 0, end == 0 ? 1.0f : -1.0f);
    uint32_t c = uint32_t(mesh->vertices.size());
    auto capUv = [&](const Vector3& p) {
      float k = Mathf::Clamp01((s.beltline - p.y) / (s.beltline - sill));
      return Vector2(end == 0 ? 0.975f : 0.025f, 1.0f - (150.0f + k * 362.0f) / 512.0f);
    };
    mesh->vertices.push_back({centre, n, capUv(centre), 0xFFFFFFFFu});
    for (int a = 0; a <= A; ++a) {
      MeshVertex v;
      v.position = at(r, a);
      v.normal = Vec3::Normalized(n + normalAt(r, a));
      v.uv = capUv(v.position);
      mesh->vertices.push_back(v);
    }
    for (int a = 0; a < A; ++a)
      paint.insert(paint.end(), {c, c + 1 + uint32_t(a), c + 2 + uint32_t(a)});
  }
  mesh->indices = paint;
  mesh->indices.insert(mesh->indices.end(), glass.begin(), glass.end());
  mesh->submeshes = {{0, uint32_t(paint.size())}, {uint32_t(paint.size()), uint32_t(glass.size())}};
  mesh->OrientToNormals();
  mesh->MarkChanged();
  return mesh;
}

}  // namespace ronda
