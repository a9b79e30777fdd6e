#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

/// An officer-sized capsule (height 2, radius 0.5, feet at the object's origin)
/// moved like game code does: walk input plus a falling speed, once per step.
struct Walker {
  TestWorld tw;
  CharacterController* cc;
  float fall = 0;

  Walker() {
    Floor(tw.world);
    GameObject* go = tw.world.CreateGameObject("Officer");
    go->transform().SetPosition({0, 0.5f, 0});
    cc = go->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
  }
  Vector3 position() const { return cc->transform().position(); }
  // Walks at `speed` (units per second) for `steps` physics steps.
  void Walk(const Vector3& speed, int steps) {
    for (int i = 0; i < steps; ++i) {
      fall = cc->isGrounded() ? 2.0f : fall + 9.81f * kStep;
      cc->Move((speed + Vector3(0, -fall, 0)) * kStep);
      Steps(tw, 1);
    }
  }
};

TEST(CharacterController, StandsOnTheGround) {
  Walker w;
  w.Walk({0, 0, 0}, 40);
  EXPECT_TRUE(w.cc->isGrounded());
  EXPECT_TRUE(HasFlag(w.cc->collisionFlags(), CollisionFlags::Below));
  EXPECT_NEAR(w.position().y, w.cc->skinWidth(), 0.01f);
  w.Walk({0, 0, 0}, 20);
  EXPECT_NEAR(w.position().y, w.cc->skinWidth(), 0.01f);  // does not sink
  EXPECT_NEAR(Vec3::Magnitude(w.cc->velocity()), 0.0f, 1e-3f);
}

TEST(CharacterController, SlidesAlongAWall) {
  Walker w;
  StaticBox(w.tw.world, "Wall", {3, 1, 0}, {1, 2, 40});  // face at x = 2.5
  w.Walk({0, 0, 0}, 10);
  w.Walk({4, 0, 4}, 50);  // 4 s of diagonal walking into the wall
  Vector3 p = w.position();
  // Within the skin of the wall (the gap is measured along the motion).
  EXPECT_LT(p.x, 2.0f);
  EXPECT_GT(p.x, 2.0f - w.cc->skinWidth() - 0.005f);
  EXPECT_GT(p.z, 3.9f);  // kept moving along it at full speed on z
  EXPECT_TRUE(HasFlag(w.cc->collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(w.cc->isGrounded());
  EXPECT_NEAR(w.cc->velocity().z, 4.0f, 0.05f);
}

TEST(CharacterController, StepsOntoAKerbButNotAWall) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case c : {Case{0.3f, true}, Case{0.2f, true}, Case{0.6f, false}}) {
    Walker w;
    StaticBox(w.tw.world, "Kerb", {0, c.height / 2, 6}, {10, c.height, 4});  // from z = 4
    w.Walk({0, 0, 0}, 10);
    w.Walk({0, 0, 3}, 100);  // 6 units forwards
    Vector3 p = w.position();
    if (c.climbs) {
      EXPECT_NEAR(p.y, c.height + w.cc->skinWidth(), 0.02f) << c.height;
      EXPECT_GT(p.z, 4.5f) << c.height;
    } else {
      EXPECT_NEAR(p.y, w.cc->skinWidth(), 0.02f) << c.height;
      EXPECT_NEAR(p.z, 4.0f - 0.5f - w.cc->skinWidth(), 0.02f) << c.height;
    }
    EXPECT_TRUE(w.cc->isGrounded()) << c.height;
  }
}

TEST(CharacterController, WalksUpGentleSlopesOnly) {
  for (float angle : {20.0f, 60.0f}) {
    Walker w;
    float a = angle * Mathf::Deg2Rad;
    GameObject* ramp = StaticBox(w.tw.world, "Ramp",
                                 {0, 6 * std::sin(a) - 0.1f, 2 + 6 * std::cos(a)}, {10, 0.2f, 12});
    ramp->transform().SetRotation(Quat::Euler(-angle, 0, 0));  // rises towards +z
    w.Walk({0, 0, 0}, 10);
    w.Walk({0, 0, 3}, 100);
    if (angle < w.cc->slopeLimit())
      EXPECT_GT(w.position().y, 1.0f) << angle;
    else
      EXPECT_LT(w.position().y, 0.4f) << angle;
  }
}

TEST(CharacterController, DisabledDoesNothingAndCollidesWithNothing) {
  Walker w;
  w.Walk({0, 0, 0}, 10);
  Vector3 before = w.position();
  w.cc->SetEnabled(false);
  EXPECT_EQ(w.cc->Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(w.position(), before);
  EXPECT_FALSE(Physics::Raycast(before + Vector3(-3, 1, 0), {1, 0, 0}, 10));
  w.cc->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(before + Vector3(-3, 1, 0), {1, 0, 0}, 10));
}

TEST(CharacterController, IsPushedOutWhenPlacedInsideSomething) {
  Walker w;
  w.cc->transform().SetPosition({0, -0.4f, 0});  // feet below the floor
  w.Walk({0, 0, 0}, 5);
  EXPECT_NEAR(w.position().y, w.cc->skinWidth(), 0.03f);
  EXPECT_TRUE(w.cc->isGrounded());
}

TEST(CharacterController, TriggersSeeIt) {
  Walker w;
  GameObject* volume = StaticBox(w.tw.world, "Door", {0, 1, 3}, {2, 2, 1});
  volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* log = volume->AddComponent<Recorder>();
  auto* officerLog = w.cc->gameObject().AddComponent<Recorder>();
  w.Walk({0, 0, 3}, 100);  // walks through the door volume
  EXPECT_EQ(log->triggerEnter, 1);
  EXPECT_EQ(log->triggerExit, 1);
  EXPECT_EQ(officerLog->triggerEnter, 1);
  EXPECT_GT(w.position().z, 5.9f);  // a trigger does not block
}

TEST(CharacterController, DynamicBodiesBounceOffIt) {
  Walker w;
  w.Walk({0, 0, 0}, 10);
  Rigidbody* ball = DynamicBox(w.tw.world, "Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
  Steps(w.tw, 60);
  EXPECT_GT(ball->transform().position().y, 2.0f);  // resting on the officer's head
}

}  // namespace
}  // namespace ronda::physics_test
