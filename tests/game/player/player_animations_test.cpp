/*
 * Feeds the officer scripted input, a seat event or a direct call, runs frames, and reads back the
 * animator's states and parameters, the IK goals and weights, the aim rig and the capsule. The
 * first test checks the steering-to-grip lookup by itself; the car test then checks that the hands
 * travel to the points it names. Most effects appear only once a frame has run, so the number of
 * frames between an input and its check is part of what is tested. The online hook is static and
 * outlives a world, so the test that sets it also clears it.
 */
#include "game/player/player_animations.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_types.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

using Grip = IKCarClass::Grip;
using B = HumanBodyBones;

TEST(IKCarClass, GripPointsFollowTheSteeringBands) {
  struct Case {
    float h;
    Grip right, left;
  };
  // A band includes its lower edge: 0.19 still gives the rest pair E1/W1, 0.2 already gives N1/S1.
  // The band from 0.4 gives W2/E2 whichever way he steers, while the bands on either side of it
  // depend on the sign (0.2 gives N1/S1, -0.2 gives S3/N3). From 0.8 on the pair is E1/W1 again.
  const Case cases[] = {
      {0.0f, Grip::E1, Grip::W1},   {0.19f, Grip::E1, Grip::W1},  {0.2f, Grip::N1, Grip::S1},
      {0.39f, Grip::N1, Grip::S1},  {0.4f, Grip::W2, Grip::E2},   {0.59f, Grip::W2, Grip::E2},
      {0.6f, Grip::S2, Grip::N2},   {0.79f, Grip::S2, Grip::N2},  {0.8f, Grip::E1, Grip::W1},
      {1.0f, Grip::E1, Grip::W1},   {-0.19f, Grip::E1, Grip::W1}, {-0.2f, Grip::S3, Grip::N3},
      {-0.39f, Grip::S3, Grip::N3}, {-0.4f, Grip::W2, Grip::E2},  {-0.59f, Grip::W2, Grip::E2},
      {-0.6f, Grip::N4, Grip::S4},  {-0.79f, Grip::N4, Grip::S4}, {-0.8f, Grip::E1, Grip::W1},
      {-1.0f, Grip::E1, Grip::W1},
  };
  for (const Case& c : cases) {
    // The right hand comes first in the returned pair. The casts to int make a failure print plain
    // numbers.
    auto [right, left] = IKCarClass::HandGrips(c.h);
    EXPECT_EQ(int(right), int(c.right)) << c.h;
    EXPECT_EQ(int(left), int(c.left)) << c.h;
  }
}

// The officer beside a parked vehicle, put in and out through the hub.
struct SeatWorld : OfficerWorld {
  GameObject* vehicle;
  VehicleEvents* events;
  Animator* animator;
  explicit SeatWorld(int vehicleIndex = kStandardPoliceCar) {
    CreateFlatGround(world, 50);
    vehicle = BuildVehicle(world, vehicleIndex, {5, 0.05f, 0});
    events = vehicle->GetComponent<VehicleEvents>();
    animator = officer->GetComponent<Animator>();
    Frames(5);
  }
  // Raises the static event with this vehicle's VehicleEvents, then runs one frame, so the driving
  // flag, the rig and the weights can be checked as soon as it returns.
  void Seat(bool in) {
    EventSystemManager::onAnyPlayerEnterExitCar.Invoke(events, in);
    Frames(1);
  }
  Transform* Bone(B b) const { return animator->avatar()->bone(b); }
  // Position weight only; the rotation weight is a separate value, which the motorbike test reads
  // from the animator itself.
  float Weight(AvatarIKGoal g) const { return animator->GetIKPositionWeight(g); }
};

TEST(PlayerAnimations, CarSeatPutsTheHandsOnTheRestGripsAndFollowsTheSteering) {
  SeatWorld s;
  PlayerAnimations& a = s.anims();
  IKCarClass& ik = a.iKCarClass;
  s.Seat(true);
  EXPECT_TRUE(a.driving);
  EXPECT_FALSE(a.rigBuilder->enabled());
  for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot,
                         AvatarIKGoal::RightFoot})
    EXPECT_FLOAT_EQ(s.Weight(g), 1.0f);
  s.Frames(10);
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Drive");
  // No steering: the rest pair, and the hands are on it.
  EXPECT_EQ(ik.toRightHand, ik.E1);
  EXPECT_EQ(ik.toLeftHand, ik.W1);
  // Measures the solved bones and not just the goals: a goal with the right position would not
  // prove that the arm reached it.
  EXPECT_LT(Vec3::Distance(s.Bone(B::RightHand)->position(), ik.E1->position()), 0.01f);
  EXPECT_LT(Vec3::Distance(s.Bone(B::LeftHand)->position(), ik.W1->position()), 0.01f);
  EXPECT_LT(Vec3::Distance(s.Bone(B::RightFoot)->position(), ik.toRightFoot->position()), 0.01f);

  // Steering 0.3: the hands head for N1/S1. Each pass aims at the target as
  // it was and then closes the gap by 8 x frame time.
  s.in.SetAxis("Horizontal", 0.3f);
  s.Frames(1);
  EXPECT_EQ(ik.toRightHand, ik.N1);
  EXPECT_EQ(ik.toLeftHand, ik.S1);
  Vector3 before = ik.baseRightHand->localPosition();
  float gap = Vec3::Distance(before, ik.N1->localPosition());
  // The goal of this pass must equal `before`, where the base stood after the last pass, which
  // shows that the goal is set ahead of the move. A frame is 1/30 s, so the move then takes 8/30
  // of the gap: 0.30 units would shrink to 0.22.
  s.Frames(1);
  EXPECT_LT(Vec3::Distance(s.animator->GetIKPosition(AvatarIKGoal::RightHand),
                           ik.baseRightHand->parent()->TransformPoint(before)),
            1e-4f);
  EXPECT_NEAR(Vec3::Distance(ik.baseRightHand->localPosition(), ik.N1->localPosition()),
              gap * (1 - 8.0f / 30), 1e-4f);
  // 45 frames, each leaving 22/30 of the gap, bring it below a millionth of its size.
  s.Run(1.5f);
  EXPECT_LT(Vec3::Distance(s.Bone(B::RightHand)->position(), ik.N1->position()), 0.01f);

  // Out again: weights drop once, the aim rig is back.
  s.Seat(false);
  EXPECT_FALSE(a.driving);
  EXPECT_TRUE(a.rigBuilder->enabled());
  EXPECT_FLOAT_EQ(s.Weight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_FALSE(a.resetWeightIK);
}

TEST(PlayerAnimations, MotorbikeSeatUsesTheRiderPointsAndKeepsGoalsWithoutAController) {
  {
    // The block ends the first world before the second is built, so only one is alive whenever the
    // seat event is raised.
    SeatWorld s(kStandardPoliceBike);
    s.Seat(true);
    s.Frames(10);
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Ride");
    const BikeControl::BikePosition& bp = s.vehicle->GetComponent<BikeControl>()->bikePosition;
    EXPECT_LT(
        Vec3::Distance(s.animator->GetIKPosition(AvatarIKGoal::LeftHand), bp.leftHand->position()),
        1e-4f);
    EXPECT_LT(Vec3::Distance(s.animator->GetIKPosition(AvatarIKGoal::RightFoot),
                             bp.rightFoot->position()),
              1e-4f);
    // The bone gets a wider tolerance than the goals above, since it is the result of the solve
    // and not a copied position.
    EXPECT_LT(Vec3::Distance(s.Bone(B::RightHand)->position(), bp.rightHand->position()), 0.02f);
  }
  SeatWorld s(kStandardPoliceBike);
  // Cleared before he sits down, so the rider points cannot be reached through it. The goal set
  // next is a marker: finding (1, 2, 3) unchanged after the seated frames shows that no pass
  // overwrote it, although the weights still went to 1.
  s.vehicle->GetComponent<VehicleVisualEffects>()->bikeControl = nullptr;
  s.animator->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
  s.Seat(true);
  s.Frames(3);
  EXPECT_TRUE(s.anims().isMotorbike);
  EXPECT_FLOAT_EQ(s.Weight(AvatarIKGoal::LeftHand), 1.0f);
  EXPECT_FLOAT_EQ(s.animator->GetIKRotationWeight(AvatarIKGoal::RightFoot), 1.0f);
  EXPECT_EQ(s.animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
}

TEST(PlayerAnimations, CrouchReshapesTheCapsuleAndStandingRestoresOnlyCrouchValues) {
  OfficerWorld ow;
  ow.Frames(2);
  CharacterController& cc = ow.cc();
  EXPECT_EQ(cc.center(), Vector3(0, 0.85f, 0));
  ow.in.Press("Crouch");
  ow.Frames(3);
  // The crouched capsule is not just a shorter one on the same base: its bottom is at 0.5 - 1.25 /
  // 2 = -0.125, below his origin, while the standing one ends at 0.85 - 1.7 / 2 = 0.
  EXPECT_EQ(cc.center(), Vector3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(cc.height(), 1.25f);
  EXPECT_TRUE(ow.officer->GetComponent<Animator>()->GetBool("isCrouching"));
  ow.in.Press("Crouch");
  ow.Frames(3);
  EXPECT_EQ(cc.center(), Vector3(0, 0.85f, 0));
  EXPECT_FLOAT_EQ(cc.height(), 1.7f);

  // Changed as he stands up: only what still holds the crouch value comes back.
  ow.in.Press("Crouch");
  ow.Frames(3);
  // The height no longer holds the crouch value 1.25, but the centre still holds 0.5. On standing
  // up the centre therefore returns to 0.85 and the height stays at 1.4.
  cc.SetHeight(1.4f);
  ow.inputs().crouching = false;
  ow.Frames(3);
  EXPECT_EQ(cc.center(), Vector3(0, 0.85f, 0));
  EXPECT_FLOAT_EQ(cc.height(), 1.4f);

  // A capsule that never crouched keeps its own values.
  OfficerWorld other;
  // Neither the standing values (0.85 and 1.7) nor the crouched ones (0.5 and 1.25), so writing
  // either pair would show.
  other.cc().SetCenter({0, 0.9f, 0});
  other.cc().SetHeight(1.8f);
  other.Frames(5);
  EXPECT_EQ(other.cc().center(), Vector3(0, 0.9f, 0));
  EXPECT_FLOAT_EQ(other.cc().height(), 1.8f);
}

TEST(PlayerAnimations, PistolRaisesBothArmsAndCrouchingTurnsTheHead) {
  OfficerWorld ow;
  PlayerAnimations& a = ow.anims();
  ow.Frames(2);
  EXPECT_FLOAT_EQ(a.leftHandAim->weight, 0);
  ow.in.Press("EquipPistolHS9");
  ow.in.Press("Crouch");
  ow.Frames(3);
  EXPECT_TRUE(ow.equip().EquipPistolHS9());
  EXPECT_FLOAT_EQ(a.leftHandAim->weight, 1);
  EXPECT_FLOAT_EQ(a.rightHandAim->weight, 1);
  EXPECT_EQ(a.headAim->data.offset, Vector3(25, -50, -10));
  EXPECT_TRUE(ow.officer->GetComponent<Animator>()->GetBool("isAiming"));
  ow.Run(0.5f);
  EXPECT_EQ(ow.officer->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name,
            "Crouch Aim");
  // Both buttons toggle, so the same two presses put the pistol away and stand him up.
  ow.in.Press("EquipPistolHS9");
  ow.in.Press("Crouch");
  ow.Frames(3);
  EXPECT_FLOAT_EQ(a.leftHandAim->weight, 0);
  EXPECT_FLOAT_EQ(a.rightHandAim->weight, 0);
  EXPECT_EQ(a.headAim->data.offset, Vector3(0, 0, 0));
}

TEST(PlayerAnimations, LookTargetGoesAheadOfTheCameraOnlyOffline) {
  {
    OfficerWorld ow;
    // Switched off first, so that finding it on after the frame proves that the frame enabled it.
    ow.anims().rigBuilder->SetEnabled(false);
    ow.Frames(1);
    Transform* look = ow.anims().lookAtIK;
    EXPECT_EQ(look->parent(), &ow.camObject->transform());
    EXPECT_EQ(look->localPosition(), Vector3(0, 0, 25));
    EXPECT_TRUE(ow.anims().rigBuilder->enabled());
  }
  OnlineState::connectedAndReady = [] { return true; };
  {
    OfficerWorld ow;
    // Set together with the hook before this world runs its test frame; the rig then stays as it
    // was left, switched off.
    Settings::SetInt("Multiplayer", 1);
    ow.anims().rigBuilder->SetEnabled(false);
    ow.Frames(1);
    EXPECT_EQ(ow.anims().lookAtIK->parent(), &ow.officer->transform());
    EXPECT_FALSE(ow.anims().rigBuilder->enabled());
  }
  // The EXPECT checks above do not leave the test when they fail, so the hook is cleared for later
  // tests even then.
  OnlineState::connectedAndReady = nullptr;
}

TEST(PlayerAnimations, RecoilPlaysOnTheShootLayerFromItsStart) {
  OfficerWorld ow;
  ow.Frames(2);
  Animator* an = ow.officer->GetComponent<Animator>();
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo(1).name, "Empty");
  ow.anims().PlayShootAnimation();
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo(1).name, PlayerAnimations::kRecoilState);
  // No frame has run since the call, so the state has to change at once and its time is exactly 0.
  EXPECT_FLOAT_EQ(an->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
  ow.Run(0.6f);
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo(1).name, "Empty");
}

TEST(PlayerAnimations, LocomotionParametersFollowTheQuantisedDirection) {
  OfficerWorld ow;
  Animator* an = ow.officer->GetComponent<Animator>();
  ow.Run(0.3f);
  // Half deflection counts as full: (-0.5, 0.5) becomes (-1, 1) and is then normalised, giving 1 /
  // sqrt(2) = 0.7071 on each axis instead of 0.5.
  ow.in.SetAxis("Vertical", 0.5f);
  ow.in.SetAxis("Horizontal", -0.5f);
  ow.Run(0.5f);
  EXPECT_NEAR(an->GetFloat("vertical"), 0.7071f, 1e-3f);
  EXPECT_NEAR(an->GetFloat("horizontal"), -0.7071f, 1e-3f);
  EXPECT_FALSE(an->GetBool("isJumping"));
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo(0).name, "Locomotion");
  // The stride swings the legs apart.
  Transform* l = an->avatar()->bone(B::LeftFoot);
  Transform* r = an->avatar()->bone(B::RightFoot);
  // Keeps the widest distance over 20 frames, because the feet also pass each other during a
  // stride and a single frame could catch them close together.
  float spread = 0;
  for (int i = 0; i < 20; ++i) {
    ow.Frames(1);
    spread = std::max(spread, Vec3::Distance(l->position(), r->position()));
  }
  EXPECT_GT(spread, 0.5f);
}

}  // namespace
}  // namespace ronda::officer_test
