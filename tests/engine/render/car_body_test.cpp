#include "engine/render/car_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ronda {
namespace {

// Rows of the livery picture (0 at the top, 512 high): the roof band with the
// unit number, then the dark window trim, then the painted sides.
constexpr float kRoofBandEnd = 120, kTrimEnd = 150;

float PictureRow(const MeshVertex& v) { return (1.0f - v.uv.y) * 512.0f; }

struct Tri {
  Vector3 c, n;
  float minY;
};

std::vector<Tri> Triangles(const Mesh& m, int slot) {
  std::vector<Tri> out;
  const SubMesh& sm = m.GetSubMesh(slot);
  for (uint32_t i = sm.firstIndex; i + 2 < sm.firstIndex + sm.indexCount; i += 3) {
    const Vector3& a = m.vertices[m.indices[i]].position;
    const Vector3& b = m.vertices[m.indices[i + 1]].position;
    const Vector3& c = m.vertices[m.indices[i + 2]].position;
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    out.push_back({(a + b + c) / 3.0f, glm::normalize(n), std::min({a.y, b.y, c.y})});
  }
  return out;
}

CarBodyShape Hatchback() {
  CarBodyShape s;
  s.profile = {
      {0.00f, 0.30f, 0.62f, 0.80f}, {0.05f, 0.24f, 0.80f, 0.95f}, {0.14f, 0.22f, 0.88f, 1.00f},
      {0.30f, 0.22f, 0.98f, 1.00f}, {0.37f, 0.22f, 1.10f, 1.00f}, {0.50f, 0.22f, 1.45f, 1.00f},
      {0.85f, 0.22f, 1.42f, 1.00f}, {0.95f, 0.24f, 1.22f, 0.98f}, {1.00f, 0.32f, 0.92f, 0.88f}};
  s.length = 3.95f;
  return s;
}

// Seen from behind and above (the follow camera), the back of the cabin is a
// dark rear window between painted pillars over a painted boot lid, and its
// windows' lower edge is one straight line.
TEST(CarBodyGlass, RearWindowBetweenPillarsOverAPaintedBootAndAStraightWindowEdge) {
  struct Case {
    const char* name;
    CarBodyShape shape;
  };
  CarBodyShape coarse;  // the stand-in drawn far from the camera
  coarse.rings = 16;
  coarse.around = 12;
  const Case cases[] = {{"sedan", CarBodyShape{}}, {"hatchback", Hatchback()}, {"coarse", coarse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CarBodyShape& s = c.shape;
    auto body = BuildCarBody(s);
    const float edge = s.beltline + 0.04f;
    auto glass = Triangles(*body, 1), paint = Triangles(*body, 0);
    ASSERT_FALSE(glass.empty());

    // No glass below the edge; on the sides the lowest glass of every ring
    // sits on it (no ring's window starting a row higher, leaving a notch).
    std::map<int, float> lowestSide;
    for (const Tri& t : glass) {
      EXPECT_GE(t.minY, edge - 1e-3f);
      if (std::fabs(t.n.x) > 0.8f) {
        int ring = int(std::lround(t.c.z * 100));
        auto it = lowestSide.find(ring);
        lowestSide[ring] = it == lowestSide.end() ? t.minY : std::min(it->second, t.minY);
      }
    }
    ASSERT_FALSE(lowestSide.empty());
    for (auto& [ring, y] : lowestSide) EXPECT_NEAR(y, edge, 1e-3f) << "ring at z " << ring;

    // The rear window: glass facing back and up across the centre line.
    float rearHalf = 0, rearZ = 1e9f, rearY = 0;
    for (const Tri& t : glass)
      if (t.n.z < -0.3f && t.n.y > 0.3f) {
        rearHalf = std::max(rearHalf, std::fabs(t.c.x));
        rearZ = std::min(rearZ, t.c.z);
        rearY = std::max(rearY, t.c.y);
      }
    ASSERT_GT(rearHalf, 0.2f) << "no rear window";
    // Pillars beside it: paint further out on the top at the rear window's rings.
    bool pillar = false, boot = false;
    for (const Tri& t : paint) {
      if (t.c.y > edge && std::fabs(t.c.z - rearZ) < 0.3f && std::fabs(t.c.x) > rearHalf)
        pillar = true;
      // The boot lid or the tail below the window's foot at the centre line is paint.
      if (t.c.z < rearZ - 0.05f && std::fabs(t.c.x) < 0.3f && t.n.y > 0.2f) boot = true;
    }
    EXPECT_TRUE(pillar);
    EXPECT_TRUE(boot);
    for (const Tri& t : glass)
      EXPECT_FALSE(t.c.z < rearZ - 0.3f && t.n.z < -0.3f) << "glass behind the rear window";
  }
}

// The livery is painted on by rows: the unit number on the roof only, and the
// dark window trim never on the shell (filtered in, it smudges white paint grey).
TEST(CarBodyGlass, LiveryRowsLandOnlyWhereTheyBelong) {
  CarBodyShape s;
  auto body = BuildCarBody(s);
  float top = 0;
  for (const MeshVertex& v : body->vertices) top = std::max(top, v.position.y);
  const SubMesh& sm = body->GetSubMesh(0);
  int roofBand = 0;
  for (uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; ++i) {
    const MeshVertex& v = body->vertices[body->indices[i]];
    float row = PictureRow(v);
    EXPECT_FALSE(row > kRoofBandEnd - 1 && row < kTrimEnd + 1)
        << "trim row " << row << " at y " << v.position.y << " z " << v.position.z;
    if (row < kRoofBandEnd) {
      ++roofBand;
      EXPECT_GT(v.position.y, top - 0.2f) << "roof band off the roof at z " << v.position.z;
    }
  }
  EXPECT_GT(roofBand, 0);
}

}  // namespace
}  // namespace ronda
