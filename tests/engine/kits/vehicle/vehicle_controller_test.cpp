/*
 * Drives a kit car through a simulated world and compares its speeds, gears, distances and angles
 * with bounds. All tests but the last build a Track, which puts a car on flat ground and lets it
 * settle; they then write the car's public inputs and step the world. An input is written once and
 * holds over the steps that follow. The torque curve test asks a bare controller and needs no
 * world.
 */
#include "engine/kits/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/physics/physics.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr float kStep = 0.02f;

// A kit car on flat ground, settled on its springs.
struct Track {
  TestWorld tw;
  VehicleController* car = nullptr;
  explicit Track(const CarBody& body = {}) {
    CreateFlatGround(tw.world);
    car = BuildKitCar(tw.world, body, "Car", {0, 0.05f, 0})->GetComponent<VehicleController>();
    // The car starts 0.05 above the ground, so a second of stepping lets the drop and the spring
    // motion die out before a test measures anything.
    Run(1.0f);
  }
  void Run(float seconds) {
    // Takes whole steps, about 50 for one second. Inputs are not touched, so the car keeps doing
    // what the caller last set.
    for (float t = 0; t < seconds; t += kStep) tw.world.Step(kStep);
  }
  /// Full throttle until `kmh` (or the time runs out).
  void DriveTo(float kmh, float maxSeconds = 30) {
    car->throttleInput = 1;
    // Ends at the target speed or at the time limit, whichever comes first, so a caller that
    // depends on the speed has to check it afterwards. The car is still rolling on return, only
    // without throttle.
    for (float t = 0; t < maxSeconds && car->speedKmh() < kmh; t += kStep) tw.world.Step(kStep);
    car->throttleInput = 0;
  }
  Vector3 pos() const { return car->transform().position(); }
};

TEST(VehicleController, DefaultCarDrivesLikeAPoliceCar) {
  Track t;
  TestDriveResult r = RunTestDrive(t.tw.world, *t.car);
  EXPECT_GT(r.accel0to100, 7.0f);
  EXPECT_LT(r.accel0to100, 11.0f);
  EXPECT_GT(r.topSpeedKmh, 180.0f);
  EXPECT_LT(r.topSpeedKmh, 220.0f);
  EXPECT_GT(r.brake100to0m, 32.0f);
  EXPECT_LT(r.brake100to0m, 46.0f);
}

TEST(VehicleController, AcceleratesThroughTheGearsAndHoldsTheSpeedLimit) {
  Track t;
  t.car->maxSpeedForward = 35.0f;  // 126 km/h
  t.car->throttleInput = 1;
  int highestGear = 0;
  for (float s = 0; s < 25; s += kStep) {
    t.tw.world.Step(kStep);
    highestGear = std::max(highestGear, t.car->gear());
  }
  EXPECT_GE(highestGear, 3);
  EXPECT_NEAR(t.car->speed(), 35.0f, 1.0f);
  EXPECT_GT(t.pos().z, 300.0f);  // forward is +z
  EXPECT_NEAR(t.pos().x, 0.0f, 0.5f);
}

TEST(VehicleController, NegativeThrottleReversesUpToTheReverseLimit) {
  Track t;
  t.car->throttleInput = -1;
  t.Run(8.0f);
  EXPECT_EQ(t.car->gear(), -1);
  EXPECT_LT(t.car->speed(), -6.0f);
  // Speed is signed and reads below zero in reverse, so the limit is a lower bound here, with 0.5
  // of slack for overshoot.
  EXPECT_GT(t.car->speed(), -t.car->maxSpeedReverse - 0.5f);
  EXPECT_LT(t.pos().z, -10.0f);
}

TEST(VehicleController, BrakesStopTheCar) {
  Track t;
  t.DriveTo(60);
  ASSERT_GE(t.car->speedKmh(), 60.0f);
  Vector3 from = t.pos();
  t.car->brakeInput = 1;
  float time = 0;
  // The 10 s cap ends the loop for a car that never stops; the time check below then fails instead
  // of the test hanging.
  while (t.car->speedKmh() > 0.5f && time < 10) {
    t.tw.world.Step(kStep);
    time += kStep;
  }
  EXPECT_LT(time, 3.0f);
  // 60 km/h at about one g is some 14 m.
  EXPECT_LT(Vec3::Distance(from, t.pos()), 18.0f);
}

TEST(VehicleController, ACoastingCarRollsToRestWithoutBackingUp) {
  Track t;
  t.DriveTo(6);
  float slowest = t.car->speed();
  for (float s = 0; s < 15; s += kStep) {
    t.tw.world.Step(kStep);
    // The lowest signed speed shows a brief roll backwards that the final speed would miss.
    slowest = std::min(slowest, t.car->speed());
  }
  EXPECT_LT(std::fabs(t.car->speed()), 0.1f);
  EXPECT_GT(slowest, -0.05f);
}

TEST(VehicleController, HandbrakeAndPauseKeepTheCarStill) {
  Track t;
  t.car->handbrakeInput = 1;
  t.car->throttleInput = 0.3f;  // gentle throttle cannot overcome the locked rear wheels
  t.Run(2.0f);
  EXPECT_LT(std::fabs(t.car->speed()), 0.5f);

  t.car->handbrakeInput = 0;
  t.car->throttleInput = 1;
  t.car->SetPaused(true);
  t.Run(2.0f);
  EXPECT_LT(std::fabs(t.car->speed()), 0.3f);
  t.car->SetPaused(false);
  // The throttle is still at 1 from before the pause, so the car must pull away without new input.
  t.Run(1.0f);
  EXPECT_GT(t.car->speed(), 1.0f);
}

TEST(VehicleController, SteersToTheRightWithoutTipping) {
  Track t;
  t.DriveTo(60);
  t.car->throttleInput = 0.4f;
  t.car->steerInput = 1;
  float worstTilt = 0;
  for (float s = 0; s < 4; s += kStep) {
    t.tw.world.Step(kStep);
    worstTilt = std::max(worstTilt, Vec3::Angle(t.car->transform().up(), Vec3::up));
  }
  EXPECT_GT(t.car->currentSteerAngle(), 0.0f);
  EXPECT_GT(t.pos().x, 5.0f);  // turned right (+x)
  EXPECT_LT(worstTilt, 10.0f);
  // The lock narrows with speed.
  EXPECT_LT(t.car->currentSteerAngle(), t.car->maxSteerAngle);
}

TEST(VehicleController, ResetPutsTheCarAboveTheRespawnPointAtRest) {
  Track t;
  t.DriveTo(40);
  GameObject* respawn = t.tw.world.CreateGameObject("Respawn");
  respawn->SetTag("Respawn");
  respawn->transform().SetPositionAndRotation({10, 0, 20}, Quat::Euler(0, 90, 0));
  t.car->ResetVehicle();
  t.car->handbrakeInput = 1;
  // Read before any further step, so the reset has to act at once. The target lies 1.6 above the
  // respawn point, whose y is 0.
  EXPECT_NEAR(Vec3::Distance(t.pos(), Vector3(10, 1.6f, 20)), 0.0f, 1e-3f);
  EXPECT_LT(Quat::Angle(t.car->transform().rotation(), Quat::Euler(0, 90, 0)), 0.1f);
  EXPECT_NEAR(Vec3::Magnitude(t.car->cachedRigidbody()->velocity()), 0.0f, 1e-4f);
  t.Run(2.0f);
  EXPECT_LT(std::fabs(t.car->speed()), 0.5f);  // dropped onto its wheels and stays
}

TEST(VehicleController, ResetWithoutRespawnPointOnlyStopsTheCar) {
  Track t;
  t.DriveTo(40);
  Vector3 before = t.pos();
  t.car->ResetVehicle();
  EXPECT_NEAR(Vec3::Distance(before, t.pos()), 0.0f, 1e-3f);
  EXPECT_NEAR(Vec3::Magnitude(t.car->cachedRigidbody()->velocity()), 0.0f, 1e-4f);
}

TEST(VehicleController, TorqueCurveIsLinearBetweenPointsAndFlatBeyond) {
  VehicleController c;
  c.torqueCurve = {{1000, 100}, {3000, 300}};
  EXPECT_FLOAT_EQ(c.EngineTorque(500), 100);
  // 2000 lies half way between the points: 100 + 0.5 * (300 - 100) = 200. 500 and 9000 lie outside
  // the curve and take the torque of the nearest end.
  EXPECT_FLOAT_EQ(c.EngineTorque(2000), 200);
  EXPECT_FLOAT_EQ(c.EngineTorque(9000), 300);
}

}  // namespace
}  // namespace ronda
