/*
 * Drives the standard police motorbike over flat ground and checks its gearbox, power shift,
 * steering, braking, airborne handling, balance, engine sound and stopping. BikeRig builds the
 * bike and switches off its standard input, so the tests write throttle, brake, steering and gear
 * themselves and then step the world. Where a test needs a steady speed, it puts that speed back
 * into the rigid body before each step, because the physics would otherwise change it. Results are
 * read from the bike's public fields, its rigid body and its wheel colliders.
 */
#include "game/vehicles/bike_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/physics/physics.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr float kStep = 0.02f;

// The standard police motorbike on flat ground with a rider on it.
struct BikeRig {
  TestWorld tw;
  GameObject* go = nullptr;
  BikeControl* bike = nullptr;
  VehicleVisualEffects* vfx = nullptr;
  explicit BikeRig(bool occupied = true, float height = 0.05f) {
    CreateFlatGround(tw.world);
    go = BuildVehicle(tw.world, kStandardPoliceBike, {0, height, 0});
    bike = go->GetComponent<BikeControl>();
    vfx = go->GetComponent<VehicleVisualEffects>();
    // Set before the first step, so the bike never runs a step with the wrong rider state.
    vfx->vehicleOccupied = occupied;
    // The tests write the bike's inputs themselves.
    go->GetComponent<VehicleStandardInput>()->SetEnabled(false);
  }
  // Rounds up to whole steps: Run(1.05f) takes 53 of them, 1.06 seconds.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) tw.world.Step(kStep);
  }
  /// Holds the body at a speed (in the bike's unit) along its heading.
  void HoldSpeed(float bikeSpeed) {
    // The bike's unit is 2.7 times metres per second, not 3.6, so a speed of 80 is about 29.6 m/s.
    // The whole velocity is replaced, including any fall or sideways slide, and it holds for one
    // step only.
    bike->myRigidbody->SetVelocity(go->transform().forward() * (bikeSpeed / 2.7f));
  }
};

TEST(BikeControl, AutomaticGearboxLeavesReverseOnThrottleAndBacksUpWhenPulledBack) {
  BikeRig r;
  // Gear 0 without NeutralGear is reverse, which is where the bike starts.
  EXPECT_EQ(r.bike->currentGear, 0);
  EXPECT_FALSE(r.bike->NeutralGear);
  r.bike->throttleInput = 1;
  r.Run(0.1f);
  EXPECT_EQ(r.bike->currentGear, 1);

  // Standing in first and pulling back: into reverse, and backwards it goes.
  r.bike->throttleInput = 0;
  r.bike->myRigidbody->SetVelocity(Vec3::zero);
  r.Run(1.2f);  // past the delay after the shift up
  r.bike->throttleInput = -1;
  r.Run(3.0f);
  EXPECT_EQ(r.bike->currentGear, 0);
  EXPECT_LT(r.go->transform().position().z, -0.5f);
  EXPECT_LT(r.bike->speed, r.bike->bikeSetting.LimitBackwardSpeed + 1);
}

TEST(BikeControl, ShiftsAreRefusedDuringTheDelayAndStopAtTheTopGear) {
  BikeRig r;
  // Forward gears shift alike in both modes; manual keeps the box from shifting by itself.
  r.bike->bikeSetting.automaticGear = false;
  r.bike->NeutralGear = false;
  r.bike->currentGear = 2;
  r.bike->ShiftUp();
  EXPECT_EQ(r.bike->currentGear, 3);
  r.bike->ShiftUp();  // within a second of the last shift up
  EXPECT_EQ(r.bike->currentGear, 3);
  r.Run(1.05f);
  // Written directly once the delay has passed, so the refusal that follows can only come from the
  // top gear.
  r.bike->currentGear = 5;
  r.bike->ShiftUp();
  EXPECT_EQ(r.bike->currentGear, 5);
  // The refused shift up does not hold back a shift down made right after it.
  r.bike->ShiftDown();
  EXPECT_EQ(r.bike->currentGear, 4);
  EXPECT_FLOAT_EQ(r.bike->shiftTime, 2.0f);
}

TEST(BikeControl, ManualGearboxPassesThroughNeutral) {
  BikeRig r;
  r.bike->bikeSetting.automaticGear = false;
  r.bike->currentGear = 0;
  r.bike->NeutralGear = false;  // reverse
  // Reverse and neutral share gear 0 and differ only in NeutralGear, so each step checks both
  // fields.
  struct Step {
    bool up;
    int gear;
    bool neutral;
  };
  const Step steps[] = {{true, 0, true},   // reverse -> neutral
                        {true, 1, false},  // neutral -> first
                        {true, 2, false}, {false, 1, false}, {false, 0, true},  // first -> neutral
                        {false, 0, false}};  // neutral -> reverse
  for (const Step& s : steps) {
    // Waits out the one-second delay; without it the next shift up would be refused and the table
    // would fall out of step.
    r.Run(1.05f);
    if (s.up)
      r.bike->ShiftUp();
    else
      r.bike->ShiftDown();
    EXPECT_EQ(r.bike->currentGear, s.gear);
    EXPECT_EQ(r.bike->NeutralGear, s.neutral);
  }
}

TEST(BikeControl, PowerShiftOnlyAboveSecondGearAndSpeed50ThenDrainsAndRecharges) {
  struct Case {
    int gear;
    float speed;
    bool shifts;
  };
  // Each refused case misses a single condition: gears 0 and 1 are fast enough but too low, and
  // gear 3 at 45 is high enough but too slow.
  const Case cases[] = {{0, 80, false}, {1, 80, false}, {3, 45, false}, {3, 80, true}};
  for (const Case& c : cases) {
    // A new bike for each case, so no charge or gear carries over.
    BikeRig r;
    r.tw.world.Get<InputManager>().SetKey(KeyCode::LeftShift, true, InputSource::Script);
    r.bike->throttleInput = 1;
    r.bike->currentGear = c.gear;
    r.bike->shiftDelay = 1e9f;  // hold the gear
    for (int i = 0; i < 5; ++i) {
      r.HoldSpeed(c.speed);
      r.tw.world.Step(kStep);
    }
    EXPECT_EQ(r.bike->shifting, c.shifts) << c.gear << " " << c.speed;
    EXPECT_EQ(r.bike->curTorque == r.bike->bikeSetting.shiftPower, c.shifts);
  }
  // Draining 20 per second until empty, then recharging 10 per second.
  BikeRig r;
  r.tw.world.Get<InputManager>().SetKey(KeyCode::LeftShift, true, InputSource::Script);
  r.bike->currentGear = 3;
  r.bike->shiftDelay = 1e9f;
  r.bike->throttleInput = 1;
  // One second at 20 per second takes the charge from 100 to about 80; the tolerance covers an
  // extra step.
  for (float t = 0; t < 1.0f; t += kStep) {
    r.HoldSpeed(80);
    r.tw.world.Step(kStep);
  }
  EXPECT_NEAR(r.bike->powerShift, 80.0f, 1.0f);
  EXPECT_GT(r.bike->Wheelie, 0.0f);
  // The remaining 80 lasts 4 seconds, so after 4.5 the charge has run out and the boost has ended
  // although the key is still down.
  for (float t = 0; t < 4.5f; t += kStep) {
    r.HoldSpeed(80);
    r.tw.world.Step(kStep);
  }
  EXPECT_FALSE(r.bike->shifmotor);
  EXPECT_FALSE(r.bike->shifting);
  r.tw.world.Get<InputManager>().SetKey(KeyCode::LeftShift, false, InputSource::Script);
  // Only the gain over the next second is compared, so it does not matter how much charge there
  // was at release.
  float before = r.bike->powerShift;
  for (float t = 0; t < 1.0f; t += kStep) {
    r.HoldSpeed(80);
    r.tw.world.Step(kStep);
  }
  EXPECT_NEAR(r.bike->powerShift - before, 10.0f, 1.0f);
}

TEST(BikeControl, SteeringLockHalvesFromSpeed30To60) {
  BikeRig r;
  r.bike->steerInput = 1;
  r.bike->shiftDelay = 1e9f;
  // Holds the speed for one step, so that the steering is worked out at that speed, and returns
  // the front wheel's angle.
  auto lockAt = [&](float speed) {
    r.HoldSpeed(speed);
    r.tw.world.Step(kStep);
    return r.bike->wheels[0].collider->steerAngle();
  };
  float at30 = lockAt(30), at10 = lockAt(10), at60 = lockAt(60);
  EXPECT_NEAR(at10, r.bike->bikeSetting.maxSteerAngle, 0.5f);
  EXPECT_NEAR(at30, at10, 0.5f);
  // The lock is full up to 30 and half as wide at 60; the rear wheel does not steer at all.
  EXPECT_NEAR(at60, at30 / 2, 0.5f);
  EXPECT_FLOAT_EQ(r.bike->wheels[1].collider->steerAngle(), 0.0f);
}

TEST(BikeControl, BrakingWithThrottleMakesTheRearSlide) {
  BikeRig r;
  r.bike->currentGear = 2;
  r.bike->shiftDelay = 1e9f;
  r.bike->throttleInput = 1;
  r.bike->brakeInput = 1;
  for (float t = 0; t < 3; t += kStep) {
    r.HoldSpeed(40);
    r.tw.world.Step(kStep);
  }
  EXPECT_GT(r.bike->slip, 1.5f);
  WheelCollider* rear = r.bike->wheels[1].collider;
  // The rear wheel's grip is the reciprocal of the slip: a slip of 2 leaves a stiffness of 0.5.
  // The front wheel keeps its full 1.
  EXPECT_NEAR(rear->forwardFriction().stiffness, 1.0f / r.bike->slip, 1e-4f);
  EXPECT_FLOAT_EQ(r.bike->wheels[0].collider->forwardFriction().stiffness, 1.0f);
}

TEST(BikeControl, AirborneBikeIsPulledDownWithItsCentreOfMassLifted) {
  // Starts 20 m up, far too high to land within the quarter second tested.
  BikeRig r(true, 20.0f);
  r.tw.world.Step(kStep);
  EXPECT_FALSE(r.bike->grounded);
  Vector3 com = r.bike->myRigidbody->centerOfMass();
  EXPECT_NEAR(com.y, 0.2f, 1e-4f);
  // Gravity alone would give 9.81 m/s² of fall; the extra 10000 N add more.
  r.Run(0.2f);
  // The first step and the 0.2 seconds after it make about 0.22, which turns the falling speed
  // into a mean acceleration. Only half of the extra force's share is demanded, as leeway.
  float fall = -r.bike->myRigidbody->velocity().y / 0.22f;
  EXPECT_GT(fall, 9.81f + 10000.0f / r.bike->myRigidbody->mass() * 0.5f);
}

TEST(BikeControl, PullsAwayToSixtyInAFewSecondsOnARollingRearWheel) {
  BikeRig r;
  r.bike->throttleInput = 1;
  float t = 0, worstSlip = 0;
  // Dividing by 2.7 gives m/s and multiplying by 3.6 gives km/h, so 60 km/h is a bike speed of 45.
  // The limit on t ends the loop if the bike never gets there.
  while (r.bike->speed / 2.7f * 3.6f < 60 && t < 10) {
    r.tw.world.Step(kStep);
    t += kStep;
    WheelHit hit;
    // The first half second is not counted, which allows some slip while pulling away from rest.
    if (t > 0.5f && r.bike->wheels[1].collider->GetGroundHit(hit))
      worstSlip = std::max(worstSlip, std::fabs(hit.forwardSlip));
  }
  EXPECT_LT(t, 4.0f);
  // Grip peaks at extremumSlip; staying below it means the tyre rolls instead of spinning.
  EXPECT_LT(worstSlip, r.bike->wheels[1].collider->forwardFriction().extremumSlip);
}

TEST(BikeControl, StaysUprightAndOnItsWheelsWhileTheVisibleBodyLeansIntoAFullLockTurn) {
  // In the bike's unit these are 18.75 and 60: one turn with the full steering lock and one with
  // it halved.
  for (float entryKmh : {25.0f, 80.0f}) {
    BikeRig r;
    r.bike->throttleInput = 1;
    for (float t = 0; t < 10 && r.bike->speed / 2.7f * 3.6f < entryKmh; t += kStep)
      r.tw.world.Step(kStep);
    r.bike->steerInput = 1;
    r.bike->throttleInput = 0.5f;
    float worstRoll = 0, lowest = 1;
    for (float t = 0; t < 2.0f; t += kStep) {
      r.tw.world.Step(kStep);
      // The height of the right-hand axis is the sine of the roll, so a roll of 2 degrees reads
      // about 0.035.
      worstRoll =
          std::max(worstRoll, std::fabs(std::asin(r.go->transform().right().y)) * Mathf::Rad2Deg);
      lowest = std::min(lowest, r.go->transform().position().y);
    }
    EXPECT_LT(worstRoll, 2.0f) << entryKmh;
    EXPECT_GT(lowest, -0.05f) << entryKmh;
    for (auto& w : r.bike->wheels) EXPECT_TRUE(w.collider->isGrounded()) << entryKmh;
    // The lean is kept in MotorRotation, apart from the body, whose own roll has to stay under 2
    // degrees.
    EXPECT_GT(std::fabs(r.bike->MotorRotation), 1.0f) << entryKmh;
    EXPECT_GT(r.go->transform().position().x, 0.5f) << entryKmh;  // turning right
    EXPECT_GT(r.go->transform().eulerAngles().y, 15.0f) << entryKmh;
  }
}

TEST(BikeControl, AnEmptyBikeIsSilentWithItsEngineSoundObjectOff) {
  BikeRig r(false);
  r.Run(0.5f);
  EXPECT_FALSE(r.bike->mSK_Camera_RES->activeSelf());
  for (AudioSource* s : {r.bike->bikeSounds.IdleEngine, r.bike->bikeSounds.LowEngine,
                         r.bike->bikeSounds.HighEngine, r.bike->bikeSounds.starter})
    EXPECT_FALSE(s->isPlaying());
  r.vfx->vehicleOccupied = true;
  r.Run(0.2f);
  EXPECT_TRUE(r.bike->mSK_Camera_RES->activeSelf());
}

TEST(BikeControl, ForceStopAndResetStopTheBike) {
  BikeRig r;
  r.bike->throttleInput = 1;
  r.Run(2.0f);
  r.bike->ForceStop();
  // Read without another step, so ForceStop has to take effect at once.
  EXPECT_NEAR(Vec3::Magnitude(r.bike->myRigidbody->velocity()), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(r.bike->motorRPM, 0.0f);
  GameObject* spawn = r.tw.world.CreateGameObject("Spawn");
  spawn->SetTag("Respawn");
  spawn->transform().SetLocalPosition({5, 0, 5});
  r.bike->ResetVehicle();
  // The bike is put 1.6 above the object tagged "Respawn", which stands at height 0.
  EXPECT_NEAR(Vec3::Distance(r.go->transform().localPosition(), Vector3(5, 1.6f, 5)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ronda
