#include "engine/physics/body_joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

// A box hanging from a fixed (kinematic) box by a joint at their shared face.
struct Pendulum {
  TestWorld tw;
  Rigidbody* anchor;
  Rigidbody* bob;
  BodyJoint* joint;
  Pendulum() {
    World& w = tw.world;
    World::BuildScope scope(w);
    anchor = DynamicBox(w, "Anchor", {0, 5, 0});
    anchor->SetIsKinematic(true);
    bob = DynamicBox(w, "Bob", {0, 4, 0});
    joint = bob->gameObject().AddComponent<BodyJoint>();
    joint->SetConnectedBody(anchor);
    joint->anchor = {0, 0.5f, 0};
    joint->swingLimit = 60;
  }
  float Gap() const {
    return Vec3::Distance(bob->transform().TransformPoint({0, 0.5f, 0}), {0, 4.5f, 0});
  }
};

TEST(BodyJoint, HoldsTheBodyAtItsPivotAgainstGravityAndAPush) {
  Pendulum p;
  Steps(p.tw, 1);
  EXPECT_TRUE(p.joint->IsConnected());
  Steps(p.tw, 100);
  EXPECT_LT(p.Gap(), 0.05f);
  EXPECT_NEAR(p.bob->transform().position().y, 4.0f, 0.1f);
  // A sideways kick swings it but the pivot holds, and the swing stays within the cone.
  p.bob->AddForce({8, 0, 0}, ForceMode::Impulse);
  for (int i = 0; i < 50; ++i) {
    Steps(p.tw, 1);
    EXPECT_LT(p.Gap(), 0.1f);
    Vector3 down = p.bob->transform().TransformDirection(Vec3::down);
    EXPECT_LT(glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))), 75.0f);
  }
}

TEST(BodyJoint, SurvivesABodyRebuildAndLetsGoWhenDisabled) {
  Pendulum p;
  Steps(p.tw, 20);
  // A mass change rebuilds the body in the simulation; the joint is made again.
  p.bob->SetMass(3);
  Steps(p.tw, 50);
  EXPECT_TRUE(p.joint->IsConnected());
  EXPECT_LT(p.Gap(), 0.05f);
  p.joint->SetEnabled(false);
  EXPECT_FALSE(p.joint->IsConnected());
  Steps(p.tw, 50);
  EXPECT_LT(p.bob->transform().position().y, 2.0f);  // falling freely
  // Destroying the connected body first leaves no dangling joint.
  p.joint->SetEnabled(true);
  p.tw.world.DestroyImmediate(&p.anchor->gameObject());
  Steps(p.tw, 5);
  EXPECT_FALSE(p.joint->IsConnected());
}

}  // namespace
}  // namespace ronda::physics_test
