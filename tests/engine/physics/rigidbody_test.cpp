/*
 * Steps small scenes of boxes and compares the motion of their bodies with values worked out by
 * hand. A test sets up bodies, applies velocities, forces or moves, and calls Steps for these to
 * take effect; then it reads the transform and velocity back. Gravity is switched off where it
 * would blur the expected numbers. The last test compares two whole runs with each other instead
 * of with fixed values.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheFloor) {
  TestWorld tw;
  Floor(tw.world);
  Rigidbody* rb = DynamicBox(tw.world, "Crate", {0, 5, 0});
  Steps(tw, 10);
  // Free fall for 0.2 s: v = g t.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
  EXPECT_LT(rb->transform().position().y, 5.0f);
  // The fall of 4.5 units takes about sqrt(2 * 4.5 / 9.81) = 0.96 s, or 48 steps, so most of these
  // 150 are left for landing and coming to rest.
  Steps(tw, 150);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Vec3::Magnitude(rb->velocity()), 0.0f, 0.05f);
}

TEST(Rigidbody, SettingTheTransformTeleportsTheBody) {
  TestWorld tw;
  Rigidbody* rb = DynamicBox(tw.world, "Crate", {0, 0, 0});
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Steps(tw, 5);
  rb->transform().SetPosition({10, 2, 3});
  Steps(tw, 1);
  // One step of motion follows the teleport: 10 + 1 * 0.02 = 10.02. The body must go on from the
  // new place and not be pulled back to the simulated one.
  EXPECT_NEAR(rb->transform().position().x, 10.02f, 1e-3f);
  EXPECT_NEAR(rb->transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);  // velocity kept through the teleport
}

TEST(Rigidbody, ForceModesChangeVelocityAsNamed) {
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // after one step, mass 2, push 10 along x
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are scaled by the step time.
  // With mass 2 and a step of 0.02 this gives 0.1, 0.2, 5 and 10.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 10.0f * kStep},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    Rigidbody* rb = DynamicBox(tw.world, "Crate", {0, 0, 0}, {1, 1, 1}, 2.0f);
    rb->SetUseGravity(false);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(tw, 1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-3f) << int(c.mode);
    Steps(tw, 1);  // a force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-3f) << int(c.mode);
  }
}

TEST(Rigidbody, ExplosionPushesNearBodiesHarderAndMissesFarOnes) {
  TestWorld tw;
  Rigidbody* near = DynamicBox(tw.world, "Near", {2, 0, 0});
  Rigidbody* far = DynamicBox(tw.world, "Far", {0, 0, 4});
  Rigidbody* out = DynamicBox(tw.world, "Out", {-9, 0, 0});
  for (Rigidbody* rb : {near, far, out}) {
    rb->SetUseGravity(false);
    rb->AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);
  }
  Steps(tw, 1);
  // Away from the centre, fading with the distance to the body.
  EXPECT_GT(near->velocity().x, 0);
  EXPECT_NEAR(near->velocity().y, 0, 1e-4f);
  EXPECT_GT(far->velocity().z, 0);
  EXPECT_GT(near->velocity().x, far->velocity().z);
  // The distance counts to the nearest face of the box, not its centre: 2 - 0.5 = 1.5. With radius
  // 6 and mass 1 that leaves 10 * (1 - 0.25) = 7.5.
  EXPECT_NEAR(near->velocity().x, 10.0f * (1 - 1.5f / 6.0f), 1e-3f);
  // The nearest face is 8.5 away, outside the radius of 6. With gravity off nothing else acts on
  // the body, so the velocity can be compared exactly.
  EXPECT_EQ(out->velocity(), Vector3(0));

  // An upwards modifier takes the direction from below the explosion.
  Rigidbody* lifted = DynamicBox(tw.world, "Lifted", {0, 0, -3});
  lifted->SetUseGravity(false);
  // The modifier of 3 lowers the source to y = -3, so the push towards z = -3 points up and back
  // in equal parts, about 7.07 each. Radius 0 turns the fading off, which keeps the full speed of
  // 10.
  lifted->AddExplosionForce(10, {0, 0, 0}, 0, 3, ForceMode::VelocityChange);
  Steps(tw, 1);
  EXPECT_NEAR(-lifted->velocity().z, lifted->velocity().y, 1e-3f);
  EXPECT_NEAR(Vec3::Magnitude(lifted->velocity()), 10.0f, 1e-3f);
}

TEST(Rigidbody, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  TestWorld tw;
  Floor(tw.world);
  Rigidbody* pusher = DynamicBox(tw.world, "Pusher", {0, 0.5f, 0});
  pusher->SetIsKinematic(true);
  Rigidbody* crate = DynamicBox(tw.world, "Crate", {1.5f, 0.5f, 0});
  Steps(tw, 5);
  for (int i = 0; i < 50; ++i) {
    // The target is built from the current position and taken up by the next step, so there has to
    // be one step per move: 50 * 0.04 = 2 units in all.
    pusher->MovePosition(pusher->position() + Vector3(0.04f, 0, 0));
    Steps(tw, 1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);  // no gravity on kinematics
  // The pusher's front face ends at 2 + 0.5 = 2.5, so a crate ahead of it has its centre at about
  // 3 or beyond.
  EXPECT_GT(crate->transform().position().x, 2.9f);            // shoved ahead
}

TEST(Rigidbody, ConstraintsFreezeAxes) {
  TestWorld tw;
  Rigidbody* rb = DynamicBox(tw.world, "Crate", {0, 10, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                     RigidbodyConstraints::FreezeRotationZ);
  rb->SetVelocity({1, 0, 0});
  // Turns about all three axes, so that the checks can tell the frozen x and z from the free y.
  // Gravity stays on for the same reason: it tests the frozen height.
  rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
  Steps(tw, 20);
  EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-4f);  // gravity has no effect
  EXPECT_GT(rb->transform().position().x, 0.3f);
  Vector3 w = rb->angularVelocity();
  EXPECT_NEAR(w.x, 0, 1e-4f);
  EXPECT_NEAR(w.z, 0, 1e-4f);
  EXPECT_GT(w.y, 4.0f);
}

TEST(Rigidbody, CentreOfMassAndPointVelocity) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("Hammer");
  go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  GameObject* head = tw.world.CreateGameObject("Head", &go->transform());
  head->transform().SetLocalPosition({0, 0, 3});
  head->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // Two equal boxes: the centre lies half way.
  EXPECT_NEAR(rb->centerOfMass().z, 1.5f, 1e-4f);
  // Replaces the centre computed from the colliders, moving it from z = 1.5 to the object's
  // origin. The point velocity below depends on this: the point is then 2 from the centre, and 1
  // rad/s * 2 = 2.
  rb->SetCenterOfMass({0, 0, 0});
  EXPECT_NEAR(rb->worldCenterOfMass().z, 0.0f, 1e-4f);
  rb->SetAngularVelocity({0, 1, 0});
  Vector3 v = rb->GetPointVelocity({0, 0, 2});
  // ω × r with ω = +y and r = +z gives +x.
  EXPECT_NEAR(v.x, 2.0f, 1e-4f);
  Steps(tw, 1);
  EXPECT_NEAR(rb->transform().position().z, 0.0f, 1e-3f);  // spins about its origin
}

}  // namespace
}  // namespace ronda::physics_test

namespace ronda::physics_test {
namespace {

// The same scene stepped twice from scratch ends in exactly the same state.
TEST(Rigidbody, SimulationIsDeterministic) {
  // Each call builds its own world, so no body or contact carries over from one run to the next.
  auto run = [] {
    TestWorld tw;
    Floor(tw.world);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      // Boxes are 1 wide but shifted by only 0.6 in x and 0.3 in z, so they land partly on one
      // another. The pile gives many contacts, where a difference in solving order would show.
      Rigidbody* rb = DynamicBox(tw.world, "Crate",
                                 {float(i % 3) * 0.6f, 1.0f + float(i), 0.3f * float(i % 2)});
      rb->AddTorque({0.5f, float(i), 0}, ForceMode::VelocityChange);
      bodies.push_back(rb);
    }
    Steps(tw, 200);
    // Positions and rotations are copied out as plain floats, seven per body, because the bodies
    // do not outlive the world of this call.
    std::vector<float> state;
    for (Rigidbody* rb : bodies) {
      Vector3 p = rb->transform().position();
      Quaternion q = rb->transform().rotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  // The vectors are compared with ==, without tolerance, so a difference in a single value fails
  // the test.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace ronda::physics_test
