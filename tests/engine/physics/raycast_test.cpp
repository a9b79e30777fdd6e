/*
 * Casts rays and spheres into small scenes of boxes and checks which collider is reported, where
 * it is hit and which filters apply. Many tests share Range, a row of walls on different layers
 * behind a trigger volume, so that a changed mask, length or trigger option changes the nearest
 * hit. Queries go through static Physics calls that take no world, so a test first builds its
 * scene and then asks. Expected distances follow from box centres and sizes: a box reaches half
 * its size to either side of its position.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

// Three walls across the +z axis at z = 5, 10 and 15, on layers 0, 8 and 9,
// and a trigger volume at z = 2.
struct Range {
  TestWorld tw;
  GameObject* walls[3];
  GameObject* volume;
  Range() {
    // The names must be set before a test calls GetMask, which looks layers up by name.
    LayerMask::SetLayerName(8, "Vehicle");
    LayerMask::SetLayerName(9, "Building");
    // Each wall is 1 thick, so the near faces are at z = 4.5, 9.5 and 14.5. They reach from -2 to
    // 2 in x and y.
    walls[0] = StaticBox(tw.world, "Wall0", {0, 0, 5}, {4, 4, 1}, 0);
    walls[1] = StaticBox(tw.world, "Wall8", {0, 0, 10}, {4, 4, 1}, 8);
    walls[2] = StaticBox(tw.world, "Wall9", {0, 0, 15}, {4, 4, 1}, 9);
    volume = StaticBox(tw.world, "Volume", {0, 0, 2}, {4, 4, 1}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
};

TEST(Raycast, HonoursLayerMasksAndLength) {
  Range r;
  struct Case {
    int mask;
    float maxDistance;
    const char* expected;  // nullptr: no hit
  };
  // "Nowhere" names no layer and adds no bit, so that row amounts to the mask 0 below it. In the
  // row with length 14 the ray ends 0.5 before the near face of the wall at 14.5.
  const Case cases[] = {
      {Physics::AllLayers, 100, "Wall0"},
      {LayerMask::GetMask({"Vehicle", "Building"}), 100, "Wall8"},
      {LayerMask::GetMask({"Building"}), 100, "Wall9"},
      {1 << 9, 14, nullptr},  // stops short of the wall
      {LayerMask::GetMask({"Nowhere"}), 100, nullptr},
      {0, 100, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // Triggers are ignored because the volume shares layer 0 with Wall0 and lies nearer; it would
    // be the first hit with AllLayers.
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask,
                                QueryTriggerInteraction::Ignore);
    if (!c.expected) {
      EXPECT_FALSE(got) << c.mask;
      continue;
    }
    ASSERT_TRUE(got) << c.mask;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  }
  RaycastHit hit;
  // The direction has length 2, yet the distance must come back in world units: the near face is
  // at 10 - 0.5 = 9.5, not at half that.
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, 1 << 8, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.transform, &r.walls[1]->transform());
}

TEST(Raycast, TriggersOnlyWhenAsked) {
  Range r;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // triggers hit by default
  EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
  // Changes the default for calls that name no trigger option, so the same ray now passes the
  // volume.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall0");
  // The default is still off here; an explicit option on the call has to win over it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
}

TEST(Raycast, DefaultLayersSkipIgnoreRaycast) {
  Range r;
  r.walls[0]->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  // No step runs between the layer change and the ray, so the sync is called by hand.
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity,
                               Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall8");
}

TEST(Raycast, AllHitsNearestFirst) {
  Range r;
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  // Three walls and the volume. This has to be an ASSERT, since the lines below index up to
  // hits[3].
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Volume");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Wall0");
  EXPECT_EQ(hits[3].collider->gameObject().name(), "Wall9");
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, 1 << 9).size() == 1);
}

TEST(Raycast, StartingInsideAColliderDoesNotHitIt) {
  TestWorld tw;
  StaticBox(tw.world, "Room", {0, 0, 0}, {2, 2, 2});
  StaticBox(tw.world, "Wall", {0, 0, 5}, {2, 2, 1});
  RaycastHit hit;
  // The ray starts at the centre of Room, which spans -1 to 1. Its exit face at z = 1 must not
  // count, so Wall is the first hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST(Raycast, HitsBodyChildrenAndReportsTheBody) {
  TestWorld tw;
  GameObject* car = tw.world.CreateGameObject("Car");
  car->transform().SetPosition({0, 0, 5});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  GameObject* roof = tw.world.CreateGameObject("Roof", &car->transform());
  roof->transform().SetLocalPosition({0, 1, 0});
  roof->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
  roof->SetLayer(8);
  RaycastHit hit;
  // At y = 1 the ray passes over the car's own box, which ends at y = 0.5, and meets the roof at z
  // = 5 - 1 = 4, 9 units from the start. The collider is the child's, but the body and transform
  // are those of the car, as the roof has no Rigidbody of its own.
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Roof");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &car->transform());
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  // The child's own layer counts for masks.
  EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 100, 1 << 0));
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100, 1 << 0));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
}

TEST(Queries, SphereCastAndOverlaps) {
  Range r;
  RaycastHit hit;
  // Passes beside the walls' edge as a ray, but not as a fat sphere.
  EXPECT_FALSE(Physics::Raycast({2.3f, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore));
  ASSERT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall0");
  // The sphere first touches the wall's edge at x = 2, z = 4.5. Its centre is 0.3 to the side,
  // which leaves sqrt(0.5² - 0.3²) = 0.4 along the ray, so it stops at 4.5 - 0.4 = 4.1.
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.25f - 0.09f), 0.01f);

  // Wall0 ends at z = 5.5 and Wall8 starts at 9.5, both 2 away from the centre at 7.5. A radius of
  // 1.95 therefore misses both and 2.1 reaches both.
  auto found = Physics::OverlapSphere({0, 0, 7.5f}, 1.95f);
  EXPECT_TRUE(found.empty());
  found = Physics::OverlapSphere({0, 0, 7.5f}, 2.1f);
  ASSERT_EQ(found.size(), 2u);
  found = Physics::OverlapSphere({0, 0, 7.5f}, 2.1f, 1 << 8);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "Wall8");
  EXPECT_TRUE(
      Physics::CheckSphere({0, 0, 2}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_FALSE(
      Physics::CheckSphere({0, 0, 2}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(Physics::OverlapBox({0, 0, 10}, {0.5f, 0.5f, 0.5f}).size(), 1u);
}

TEST(Queries, MovedCollidersAreSeenAfterAStep) {
  TestWorld tw;
  GameObject* wall = StaticBox(tw.world, "Wall", {0, 0, 5}, {2, 2, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->transform().SetPosition({10, 0, 5});
  Steps(tw, 1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->transform().SetPosition({0, 0, 5});
  // The sync makes the move visible to queries without a step, unlike the move before it, which
  // went through Steps.
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  // Disabling a collider must show at once, with neither a step nor a sync in between.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST(LayerMaskNames, BuiltInAndCustom) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("nothing here"), -1);
  LayerMask::SetLayerName(12, "Pedestrian");
  EXPECT_EQ(LayerMask::LayerToName(12), "Pedestrian");
  // An unknown name must be skipped: NameToLayer gives -1 for it, which is no valid shift.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Pedestrian", "unknown"}), (1 << 0) | (1 << 12));
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
}  // namespace ronda::physics_test
