#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

// Walking speed along the ground after the smoothing has settled, for raw
// axis values and the crouch latch.
TEST(PlayerMovements, QuantisedInputGivesFullSpeedDiagonalsNormalisedCrouchHalved) {
  struct Case {
    float h, v;
    bool crouch;
    Vector2 velocity;  // expected, x and z
  };
  const float d = 5.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {0.1f, 0, false, {0, 0}},
      {-0.1f, 0, false, {0, 0}},
      {0, 0.1f, false, {0, 0}},
      {0.11f, 0, false, {5, 0}},
      {0, -0.11f, false, {0, -5}},
      {1, 1, false, {d, d}},
      {0.5f, -0.5f, false, {d, -d}},
      {1, 0, true, {2.5f, 0}},
      {-1, 1, true, {-2.5f / std::sqrt(2.0f), 2.5f / std::sqrt(2.0f)}},
  };
  for (const Case& c : cases) {
    OfficerWorld ow;
    if (c.crouch) ow.in.Press("Crouch");
    ow.Run(0.6f);  // lands, and the smoothed speed settles
    ASSERT_EQ(ow.inputs().Crouching(), c.crouch);
    ow.in.SetAxis("Horizontal", c.h);
    ow.in.SetAxis("Vertical", c.v);
    ow.Run(0.4f);
    Vector3 start = ow.position();
    ow.Run(1.0f);
    Vector3 moved = ow.position() - start;
    EXPECT_NEAR(moved.x, c.velocity.x, 0.05f) << c.h << "," << c.v << " crouch " << c.crouch;
    EXPECT_NEAR(moved.z, c.velocity.y, 0.05f) << c.h << "," << c.v << " crouch " << c.crouch;
    EXPECT_NEAR(moved.y, 0, 0.01f);
    // He never turns by himself; only the camera turns him.
    EXPECT_LT(Quat::Angle(ow.officer->transform().rotation(), Quat::identity), 0.01f);
  }
}

TEST(PlayerInputs, ButtonsCountOnceWhileHeldAndCrouchIsALatch) {
  OfficerWorld ow;
  ow.Run(0.2f);
  ow.in.Hold("Shoot", 0.3f);
  ow.in.Hold("EquipPolantas", 0.3f);
  int shots = 0, uniforms = 0;
  for (int i = 0; i < 15; ++i) {
    ow.Frames(1);
    shots += ow.inputs().Shooting();
    uniforms += ow.inputs().EquipPolantas();
  }
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(uniforms, 1);

  for (bool expected : {true, false, true}) {
    ow.in.Press("Crouch");
    ow.Frames(3);
    EXPECT_EQ(ow.inputs().Crouching(), expected);
  }
}

TEST(PlayerInputs, OfficerKeysFeedTheirButtonsAndSpaceJumpsAtOnce) {
  OfficerWorld ow;
  ow.Run(0.2f);
  ow.in.Press("V");
  ow.Frames(1);
  EXPECT_FALSE(ow.inputs().Crouching());  // the button goes down one frame after the key
  ow.Frames(1);
  EXPECT_TRUE(ow.inputs().Crouching());
  ow.Frames(4);
  EXPECT_TRUE(ow.inputs().Crouching());  // once per press

  // T and the right mouse button aim; R is the reload key and aims no more.
  const std::pair<const char*, bool> aimKeys[] = {{"T", true}, {"Mouse1", true}, {"R", false}};
  for (auto [key, aims] : aimKeys) {
    SCOPED_TRACE(key);
    ow.Frames(3);
    bool camAiming = ow.cam->aiming;
    ow.in.Press(key);
    ow.Frames(1);
    EXPECT_FALSE(ow.inputs().Aiming());
    ow.Frames(1);
    EXPECT_EQ(ow.inputs().Aiming(), aims);
    EXPECT_EQ(ow.cam->aiming != camAiming, aims);  // the follow camera reads the same button
  }

  ow.in.Press("Space");
  ow.Frames(1);
  EXPECT_TRUE(ow.inputs().Jumping());
  ow.Frames(1);
  EXPECT_FALSE(ow.inputs().Jumping());
}

TEST(PlayerMovements, JumpsHalfAUnitOnlyFromTheGround) {
  OfficerWorld ow;
  ow.Run(0.5f);
  ASSERT_FALSE(ow.move().Grounded());  // "Grounded" is true in the air
  float ground = ow.position().y;
  ow.in.Press("Jump");
  ow.Frames(1);
  EXPECT_NEAR(ow.move().jumpVelocity, std::sqrt(12.0f), 1e-4f);
  float apex = ground;
  for (int i = 0; i < 30; ++i) {
    if (i == 5) ow.in.Press("Jump");  // in the air: ignored
    ow.Frames(1);
    apex = std::max(apex, ow.position().y);
    if (i == 8) {
      EXPECT_TRUE(ow.move().Grounded());
    }
  }
  EXPECT_NEAR(apex - ground, 0.5f, 0.06f);
  EXPECT_NEAR(ow.position().y, ground, 0.02f);
  EXPECT_FALSE(ow.move().Grounded());
}

}  // namespace
}  // namespace ronda::officer_test
