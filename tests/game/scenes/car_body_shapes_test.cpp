#include "game/scenes/car_body_shapes.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

// Every body the game fits over a collider box keeps its glasshouse: a
// windscreen, side windows on both sides and paint on the roof, near the
// camera and in the coarse stand-in drawn far away.
TEST(CarBodyShapes, EveryProfileHasAWindscreenSideWindowsAndAPaintedRoof) {
  struct Case {
    const char* name;
    BodyProfile profile;
    Vector3 size;
  };
  const Case cases[] = {{"sedan", BodyProfile::Sedan, {1.8f, 1.3f, 4.6f}},
                        {"hatchback", BodyProfile::Hatchback, {1.7f, 1.3f, 3.95f}},
                        {"van", BodyProfile::Van, {1.8f, 1.6f, 4.8f}},
                        {"suv", BodyProfile::Suv, {1.9f, 1.5f, 4.7f}},
                        {"bus", BodyProfile::Bus, {2.4f, 2.6f, 10.0f}}};
  for (const Case& c : cases)
    for (int detail : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (detail ? " coarse" : ""));
      CarBody b;
      b.size = c.size;
      CarBodyShape s = detail ? FittedCarBody(c.profile, b, 16, 12) : FittedCarBody(c.profile, b);
      auto mesh = BuildCarBody(s);
      const SubMesh glass = mesh->GetSubMesh(1), paint = mesh->GetSubMesh(0);
      int front = 0, left = 0, right = 0;
      for (uint32_t i = glass.firstIndex; i < glass.firstIndex + glass.indexCount; ++i) {
        const MeshVertex& v = mesh->vertices[mesh->indices[i]];
        if (v.normal.z > 0.3f) ++front;
        if (v.normal.x > 0.7f) ++right;
        if (v.normal.x < -0.7f) ++left;
      }
      EXPECT_GT(front, 0) << "no windscreen";
      EXPECT_GT(right, 0);
      EXPECT_NEAR(left, right, 0.05 * right) << "both sides alike";
      float top = mesh->bounds().max().y;
      int roof = 0;
      for (uint32_t i = paint.firstIndex; i < paint.firstIndex + paint.indexCount; ++i) {
        const MeshVertex& v = mesh->vertices[mesh->indices[i]];
        if (v.position.y > top - 0.02f && v.normal.y > 0.9f) ++roof;
      }
      EXPECT_GT(roof, 0) << "roof not painted";
    }
}

}  // namespace
}  // namespace ronda
