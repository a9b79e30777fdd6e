/*
 * Drives the input component of a motorbike from scripted axes, keys, buttons and tilt, and checks
 * what it hands to the bike. Some tests set the speed and an axis and call MoveVehicle directly,
 * while others run frames so that the component's own update reads the keys. Results are read in
 * two places, the component's Throttle, Brake and Steer and the input fields of the bike, because
 * the two differ when the engine is off. Whether the vehicle is occupied decides if the controls
 * count at all.
 */
#include "game/vehicles/vehicle_standard_input.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// A motorbike reduced to what the input reads: its speed is a plain field, so
// each case can set it exactly.
struct InputRig {
  // Owns the objects that the pointers below refer to; they are valid for as long as this world
  // lives.
  TestWorld tw;
  GameObject* go = nullptr;
  VehicleVisualEffects* vfx = nullptr;
  BikeControl* bike = nullptr;
  VehicleStandardInput* in = nullptr;
  InputRig() {
    World::BuildScope scope(tw.world);
    go = tw.world.CreateGameObject("Bike");
    vfx = go->AddComponent<VehicleVisualEffects>();
    vfx->isMotorbike = true;
    bike = go->AddComponent<BikeControl>();
    in = go->AddComponent<VehicleStandardInput>();
  }
  InputManager& input() { return tw.world.Get<InputManager>(); }
  void Axis(float v) { input().SetVirtualAxis("Vertical", v, InputSource::Script); }
  // Takes two frames: one with the key down and one with it up, so that a following press of the
  // same key is again seen as new.
  void Press(KeyCode k) {
    input().SetKey(k, true, InputSource::Script);
    tw.Frames(1);
    input().SetKey(k, false, InputSource::Script);
    tw.Frames(1);
  }
};

TEST(VehicleStandardInput, ContinuousForwardAndReverseFollowTheSpeed) {
  struct Case {
    float speed, axis, throttle, brake;
  };
  // The axis drives when it agrees with the motion or the bike is as good as standing, and brakes
  // when it opposes it: at speed 5 an axis of -0.5 becomes brake 0.5, at speed 0.1 an axis of -0.8
  // becomes throttle -0.8.
  const Case cases[] = {
      {5.0f, 1.0f, 1.0f, 0.0f},    // driving on
      {5.0f, -0.5f, 0.0f, 0.5f},   // back pedal while moving forward brakes
      {0.0f, -0.8f, -0.8f, 0.0f},  // standing: backwards drives backwards
      {0.1f, -0.8f, -0.8f, 0.0f},  // exactly 0.1 counts as standing
      {0.1f, 0.6f, 0.6f, 0.0f},
      {-0.5f, 0.6f, 0.0f, 0.6f},  // still rolling backwards: forward brakes
      {-0.05f, 0.6f, 0.6f, 0.0f},
      {0.0f, 0.05f, 0.0f, 0.0f},  // inside the dead band
  };
  for (const Case& c : cases) {
    InputRig r;
    r.vfx->vehicleOccupied = true;
    r.bike->speed = c.speed;
    r.Axis(c.axis);
    r.in->MoveVehicle();
    EXPECT_FLOAT_EQ(r.in->Throttle(), c.throttle) << c.speed << " " << c.axis;
    EXPECT_FLOAT_EQ(r.in->Brake(), c.brake) << c.speed << " " << c.axis;
    EXPECT_FLOAT_EQ(r.bike->throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(r.bike->brakeInput, c.brake);
  }
}

TEST(VehicleStandardInput, WithoutContinuousModeTheReverseToggleChoosesTheDirection) {
  InputRig r;
  r.vfx->vehicleOccupied = true;
  r.in->continuousForwardAndReverse = false;
  r.in->reverse = true;
  // The speed is well above walking pace on purpose: in this mode it plays no part, and a forward
  // axis of 0.7 gives -0.7 even at 20.
  r.bike->speed = 20;
  r.Axis(0.7f);
  r.in->MoveVehicle();
  EXPECT_FLOAT_EQ(r.in->Throttle(), -0.7f);
  r.Axis(-0.4f);
  r.in->MoveVehicle();
  EXPECT_FLOAT_EQ(r.in->Throttle(), 0.0f);
  EXPECT_FLOAT_EQ(r.in->Brake(), 0.4f);
}

TEST(VehicleStandardInput, AnEmptyVehicleIsHeldByItsHandbrake) {
  InputRig r;
  r.Axis(1.0f);
  // Starts away from zero, so the check below shows that an empty vehicle has its steering
  // cleared, not just left alone.
  r.bike->steerInput = 0.5f;
  r.tw.Frames(3);
  EXPECT_FLOAT_EQ(r.bike->throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(r.bike->steerInput, 0.0f);
  EXPECT_FLOAT_EQ(r.bike->handbrakeInput, 1.0f);
}

TEST(VehicleStandardInput, EngineOffWritesNoThrottleButKeepsSteeringAndBrakes) {
  InputRig r;
  r.vfx->vehicleOccupied = true;
  r.in->SetIsEngineOn(false);
  r.bike->speed = 5;
  r.input().SetVirtualAxis("Horizontal", -0.3f, InputSource::Script);
  r.Axis(1.0f);
  r.in->MoveVehicle();
  // The component still reports the driver's wish; the engine being off holds it back from the
  // bike.
  EXPECT_FLOAT_EQ(r.in->Throttle(), 1.0f);
  EXPECT_FLOAT_EQ(r.bike->throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(r.bike->steerInput, -0.3f);
  r.Axis(-1.0f);
  r.in->MoveVehicle();
  EXPECT_FLOAT_EQ(r.bike->brakeInput, 1.0f);
}

TEST(VehicleStandardInput, TiltSteeringIsClamped) {
  InputRig r;
  r.vfx->vehicleOccupied = true;
  Settings::SetInt("SteerMode", 2);
  r.input().SetAcceleration({1.7f, 0, -0.5f}, InputSource::Script);
  r.input().SetVirtualAxis("Horizontal", -1.0f, InputSource::Script);  // ignored in tilt mode
  r.in->MoveVehicle();
  EXPECT_FLOAT_EQ(r.in->Steer(), 1.0f);
  // The mode is changed between two calls, and the next MoveVehicle already follows it.
  Settings::SetInt("SteerMode", 0);
  r.in->MoveVehicle();
  EXPECT_FLOAT_EQ(r.in->Steer(), -1.0f);
}

TEST(VehicleStandardInput, KeysFlipTheTogglesAndReturnResetsTheVehicle) {
  InputRig r;
  r.vfx->vehicleOccupied = true;
  r.Press(KeyCode::B);
  EXPECT_TRUE(r.in->IsHandbrake());
  EXPECT_FLOAT_EQ(r.bike->handbrakeInput, 1.0f);
  r.Press(KeyCode::LeftControl);
  EXPECT_TRUE(r.in->IsCarReverse());
  // The button flips the same toggle that the B key switched on.
  r.input().PressVirtualButton("Jump", InputSource::Script);
  r.tw.Frames(2);
  EXPECT_FALSE(r.in->IsHandbrake());

  GameObject* respawn = r.tw.world.CreateGameObject("Spawn");
  respawn->SetTag("Respawn");
  respawn->transform().SetLocalPosition({3, 0, 4});
  r.Press(KeyCode::Return);
  // The vehicle is put 1.6 above the object tagged Respawn, so (3, 0, 4) becomes (3, 1.6, 4).
  EXPECT_NEAR(Vec3::Distance(r.go->transform().localPosition(), Vector3(3, 1.6f, 4)), 0.0f, 1e-4f);
  EXPECT_FALSE(r.in->reset);  // a request lives for one frame
}

TEST(VehicleStandardInput, TogglesOfAnUnoccupiedVehicleAreNotRead) {
  InputRig r;
  r.Press(KeyCode::B);
  EXPECT_FALSE(r.in->IsHandbrake());
}

}  // namespace
}  // namespace ronda
