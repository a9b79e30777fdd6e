/*
 * Checks how transforms convert between local and world space, then a set of scalar, colour and
 * smoothing helpers. The transform tests place objects in a fresh world and compare the results
 * with poses worked out by hand, within a small tolerance. The helper tests need no world and call
 * the functions directly.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Compares each axis on its own, so a failure shows which one is off. The tolerance absorbs the
// rounding that rotations bring in.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ParentChildPoses) {
  TestWorld tw;
  GameObject* car = tw.world.CreateGameObject("car");
  car->transform().SetPosition({10, 0, 0});
  car->transform().SetRotation(Quat::Euler(0, 90, 0));
  GameObject* seat = tw.world.CreateGameObject("seat", &car->transform());
  seat->transform().SetLocalPosition({0, 1, 2});
  // Turning right by 90 degrees maps local forward (+Z) to world +X.
  ExpectNear(car->transform().forward(), {1, 0, 0});
  // The seat's local (0, 1, 2) turns into (2, 1, 0) under the car's 90 degrees, and the car's
  // position adds 10 on x.
  ExpectNear(seat->transform().position(), {12, 1, 0});
  ExpectNear(car->transform().InverseTransformPoint({12, 1, 0}), {0, 1, 2});
  // A direction is only turned back, so the car's position plays no part here, unlike in the point
  // above.
  ExpectNear(car->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  // Re-parenting keeps the world pose.
  seat->transform().SetParent(nullptr);
  // Keeping the world pose means the local one is worked out anew on each re-parenting: it returns
  // to (0, 1, 2) under the car.
  ExpectNear(seat->transform().position(), {12, 1, 0});
  seat->transform().SetParent(&car->transform());
  ExpectNear(seat->transform().localPosition(), {0, 1, 2});
  EXPECT_EQ(car->transform().Find("seat"), &seat->transform());
}

TEST(Transform, EulerRoundTripAndLookAt) {
  TestWorld tw;
  Transform& t = tw.world.CreateGameObject("t")->transform();
  t.SetEulerAngles({30, 120, 10});
  ExpectNear(t.eulerAngles(), {30, 120, 10}, 1e-2f);
  t.SetPosition({0, 0, 0});
  t.LookAt(Vector3(0, 0, -5));
  ExpectNear(t.forward(), {0, 0, -1});
  // Compared as a difference on the circle, because 180 and -180 are the same heading.
  EXPECT_NEAR(Mathf::DeltaAngle(t.eulerAngles().y, 180), 0, 1e-3f);
}

TEST(Transform, ScaleAffectsPointsNotDirections) {
  TestWorld tw;
  Transform& p = tw.world.CreateGameObject("p")->transform();
  p.SetLocalScale({2, 2, 2});
  ExpectNear(p.TransformPoint({1, 0, 0}), {2, 0, 0});
  ExpectNear(p.TransformDirection({1, 0, 0}), {1, 0, 0});
  // A vector keeps the scale that a direction drops.
  ExpectNear(p.TransformVector({1, 0, 0}), {2, 0, 0});
}

TEST(MathHelpers, TableOfScalarRules) {
  // The plain difference is -340; wrapped by a full turn it becomes 20, the short way round. The
  // next line is the same path backwards.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // A full step would reach 12, so the result stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // The value rises to 2 and turns back, so 3 lies one past the turn and gives 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  Color c;
  EXPECT_TRUE(Color::TryParseHtml("#3065B5", c));
  EXPECT_EQ(c.ToHtmlRGB(), "3065B5");
  EXPECT_FALSE(Color::TryParseHtml("#30G5B5", c));
  EXPECT_TRUE(Color::TryParseHtml("red", c));
  EXPECT_EQ(c, Color::Red());
}

// A frame of no game time (the game paused) leaves a smoothed value and its
// speed as they were, also when it has settled on the target.
TEST(MathHelpers, SmoothDampStandsStillWithoutTime) {
  // Starts below, exactly on and above the target of 5. With a time step of zero, a speed worked
  // out as distance over time would divide by zero.
  for (float current : {0.0f, 5.0f, 10.0f}) {
    float velocity = 2.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(current, 5.0f, velocity, 0.3f, 0.0f), current);
    EXPECT_FLOAT_EQ(velocity, 2.0f);
  }
}

}  // namespace
}  // namespace ronda
