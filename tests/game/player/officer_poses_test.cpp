// What a player sees of the officer's body as he crouches, stays down,
// stands up, jumps and lands: the soles where they stand whenever he is on
// the floor (the crouched capsule reaches below his origin, and blends
// between poses can push a foot into the ground), and never arms flung out
// to the sides.
#include <gtest/gtest.h>

#include "engine/anim/humanoid.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

using B = HumanBodyBones;

struct Body {
  float armOut;  // the most sideways upper arm (1: straight out, the rig's T)
  float ankle;   // the lower ankle above the floor
  float hips;    // above the floor
};

Body Measure(OfficerWorld& ow) {
  HumanoidRig* rig = ow.officer->GetComponentInChildren<HumanoidRig>();
  Transform& t = ow.officer->transform();
  Body b{};
  for (auto [up, low] : {std::pair{B::LeftUpperArm, B::LeftLowerArm},
                         std::pair{B::RightUpperArm, B::RightLowerArm}}) {
    Vector3 d = Vec3::Normalized(t.InverseTransformPoint(rig->bone(low)->position()) -
                                 t.InverseTransformPoint(rig->bone(up)->position()));
    b.armOut = std::max(b.armOut, std::abs(d.x));
  }
  b.ankle = std::min(rig->bone(B::LeftFoot)->position().y, rig->bone(B::RightFoot)->position().y);
  b.hips = rig->bone(B::Hips)->position().y;
  return b;
}

TEST(OfficerPoses, SolesStayOnTheFloorThroughACrouchAndArmsNeverFlyOut) {
  OfficerWorld ow;  // the floor's top is at y = 0
  ow.Frames(20);
  const float standingHips = Measure(ow).hips, standingAnkle = Measure(ow).ankle;
  ASSERT_LT(standingAnkle, 0.2f);
  auto watch = [&](const char* phase, int frames, bool grounded) {
    Body lowest{0, 1e9f, 1e9f};
    for (int i = 0; i < frames; ++i) {
      ow.Frames(1);
      Body b = Measure(ow);
      EXPECT_LT(b.armOut, 0.7f) << phase << " frame " << i;
      if (grounded) {
        EXPECT_NEAR(b.ankle, standingAnkle, 0.025f) << phase << " frame " << i;
      }
      lowest.hips = std::min(lowest.hips, b.hips);
    }
    return lowest;
  };
  watch("standing", 10, true);
  ow.in.Press("Crouch");
  Body down = watch("crouching", 40, true);
  EXPECT_LT(down.hips, standingHips - 0.3f);
  ow.in.Press("Crouch");
  watch("standing up", 30, true);
  EXPECT_NEAR(Measure(ow).hips, standingHips, 0.02f);
  ow.in.Press("Jump");
  watch("jumping", 24, false);
  watch("landed", 20, true);
}

}  // namespace
}  // namespace ronda::officer_test
