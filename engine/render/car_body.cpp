#include "engine/render/car_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
// A band of the top steeper than this (rise over run) is a windscreen or a rear window.
constexpr float kGlassSlope = 0.35f;
// About the length of a side window between two pillars, in metres.
constexpr float kWindowLength = 0.85f;
// The livery row where paint below the window trim starts, with a margin.
constexpr float kBodyRowTop = 158.0f;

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
  // Rows of the cross-section: a = 0 at the bottom centre, up the right side
  // (+x) to the top centre at A / 2 and down the left. Row kEdge sits on the
  // window's lower edge in every ring, so the windows' outline follows grid
  // lines and runs straight, with no steps where a ring's row would change.
  const int kEdge = A / 4, kUpper = A / 2 - kEdge;
  const float edge = s.beltline + kGlassAboveBelt;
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
    // The angle of the edge on this section; where the section ends below
    // it (nose, tail) the rows above keep some spacing instead of collapsing.
    float sinEdge = Mathf::Clamp((edge - mid) / std::max(half * pinch, 1e-4f), -1.0f, 1.0f);
    float u = std::asin(Mathf::Clamp(SignedPow(sinEdge, 1.0f / e), -1.0f, 1.0f));
    const float step = 2 * Mathf::PI / float(A);
    u = Mathf::Clamp(u, -Mathf::PI * 0.5f + kEdge * step * 0.35f,
                     Mathf::PI * 0.5f - kUpper * step * 0.35f);
    for (int a = 0; a <= A / 2; ++a) {
      float ang = a <= kEdge ? -Mathf::PI * 0.5f + (u + Mathf::PI * 0.5f) * float(a) / float(kEdge)
                             : u + (Mathf::PI * 0.5f - u) * float(a - kEdge) / float(kUpper);
      at(r, a) = point(ang);
      if (a > 0 && a < A / 2) at(r, A - a) = point(Mathf::PI - ang);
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

  // What each band of quads between two rings is over the top of the cabin.
  enum class Band { Shell, Windscreen, Roof, RearWindow };
  std::vector<Band> band(size_t(R + 1), Band::Shell);
  float maxTop = 0;
  for (int r = 1; r <= R; ++r) maxTop = std::max(maxTop, at(r, A / 2).y);
  // The cabin: where the top stands clear above the belt (not the bonnet or the boot lid).
  const float cabinTop = edge + 0.25f * std::max(maxTop - edge, 0.0f);
  int firstCabin = -1, lastCabin = -1;
  for (int r = 1; r < R; ++r) {
    const Vector3 &p0 = at(r, A / 2), &p1 = at(r + 1, A / 2);
    if (std::min(p0.y, p1.y) < cabinTop) continue;
    float slope = (p1.y - p0.y) / std::max(std::fabs(p1.z - p0.z), 1e-4f);
    band[size_t(r)] = slope > kGlassSlope    ? Band::Windscreen
                      : slope < -kGlassSlope ? Band::RearWindow
                                             : Band::Roof;
    if (firstCabin < 0) firstCabin = r;
    lastCabin = r;
  }
  // Side windows from the windscreen back to where the rear window starts
  // (the C-pillar stays in paint), split by pillars about a door apart.
  int sideEnd = lastCabin - 1;
  for (int r = firstCabin; r >= 0 && r <= lastCabin; ++r)
    if (band[size_t(r)] == Band::RearWindow) {
      sideEnd = r - 1;
      break;
    }
  std::vector<bool> sideGlass(size_t(R + 1), false);
  if (firstCabin >= 0) {
    for (int r = firstCabin; r <= sideEnd; ++r) sideGlass[size_t(r)] = true;
    const float ringLen = s.length / float(R - 1);
    const int n = sideEnd - firstCabin + 1;
    const int windows = std::max(1, int(std::lround(n * ringLen / kWindowLength)));
    if (ringLen < 0.16f)
      for (int w = 1; w < windows; ++w) sideGlass[size_t(firstCabin + n * w / windows)] = false;
  }
  // The shoulder: the quad over each upper corner stays in paint, as the
  // roof rails and the pillars beside the windscreen and the rear window.
  const int shoulder = (kUpper - 1) / 2;
  float roofT0 = 1, roofT1 = 0;
  for (int r = 1; r < R; ++r)
    if (band[size_t(r)] == Band::Roof) {
      roofT0 = std::min(roofT0, 0.5f - at(r, A / 2).z / s.length);
      roofT1 = std::max(roofT1, 0.5f - at(r + 1, A / 2).z / s.length);
    }
  if (roofT1 <= roofT0) {
    roofT0 = 0.4f;
    roofT1 = 0.75f;
  }

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "CarBody";
  std::vector<uint32_t> paint, glass;
  const float sill = 0.22f;
  // Picture rows of the livery: the painted body starts below the window
  // trim (rows 120..150), kept off so filtering never bleeds the dark trim in.
  auto bodyRow = [&](float y) {
    float k = Mathf::Clamp01((s.beltline - y) / (s.beltline - sill));
    return std::max(kBodyRowTop, 150.0f + k * (512.0f - 150.0f));
  };
  // `right`: which side's picture a quad takes, the same for all its corners
  // (a quad across the centre line would otherwise squeeze the whole picture in).
  auto uvFor = [&](const Vector3& p, const Vector3& n, bool right, bool isGlass, bool isRoof) {
    // Livery pictures run front to back left to right as seen from the right side.
    float along = (p.z / s.length) + 0.5f;  // 1 at the front
    float u = right ? along : 1.0f - along;
    float img;  // picture row from the top, 0..512
    if (isGlass) {
      img = 135;  // never drawn with the livery: glass has its own material
    } else if (isRoof) {
      // The roof band, across the roof from the right edge to the left.
      img = Mathf::Clamp(60.0f - (p.x / (halfW * 0.8f)) * 60.0f, 2.0f, 118.0f);
      u = Mathf::Clamp01(((0.5f - p.z / s.length) - roofT0) / (roofT1 - roofT0));
    } else if (std::fabs(n.z) > 0.6f) {
      // Nose and tail: the stripes carry on at their height; the lettering,
      // painted mid-door, stays on the sides.
      img = bodyRow(p.y);
      float across = 0.5f + p.x / s.width;
      u = n.z > 0 ? 0.955f + 0.04f * across : 0.005f + 0.04f * across;
    } else if (n.y > 0.6f) {
      // Bonnet and boot lid: plain paint, not the sides' stripes stretched flat.
      img = kBodyRowTop;
    } else {
      img = bodyRow(p.y);
    }
    return Vector2(u, 1.0f - img / 512.0f);
  };
  for (int r = 0; r < R + 1; ++r)
    for (int a = 0; a < A; ++a) {
      int ids[4][2] = {{r, a}, {r, a + 1}, {r + 1, a + 1}, {r + 1, a}};
      Vector3 cn = normalAt(r, a);
      const bool right = a < A / 2;
      // Which quad of its side's upper rows this is (0 just above the edge).
      const int q = (a < A / 2 ? a : A - 1 - a) - kEdge;
      const Band b = band[size_t(r)];
      bool isGlass = false, isRoof = false;
      if (q >= 0 && q < shoulder) {
        isGlass = sideGlass[size_t(r)];
      } else if (q > shoulder) {
        isGlass = b == Band::Windscreen || b == Band::RearWindow;
        isRoof = b == Band::Roof;
      }
      uint32_t base = uint32_t(mesh->vertices.size());
      for (auto& id : ids) {
        MeshVertex v;
        v.position = at(id[0], id[1]);
        v.normal = normalAt(id[0], id[1]);
        v.uv = uvFor(v.position, cn, right, isGlass, isRoof);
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
      return Vector2(end == 0 ? 0.975f : 0.025f, 1.0f - bodyRow(p.y) / 512.0f);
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
