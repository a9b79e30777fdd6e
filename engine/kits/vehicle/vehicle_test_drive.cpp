#include "engine/kits/vehicle/vehicle_test_drive.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/collider.h"

namespace ronda {

namespace {
constexpr float kStep = 0.02f;

float RollDegrees(const VehicleController& car) {
  Vector3 up = car.transform().up();
  return Vec3::Angle(up, Vec3::up);
}

void Restart(World& world, VehicleController& car, const Vector3& start, const Quaternion& rot) {
  car.transform().SetPositionAndRotation(start, rot);
  car.ForceStop();
  car.steerInput = car.throttleInput = car.brakeInput = 0;
  car.handbrakeInput = 1;
  for (int i = 0; i < 50; ++i) world.Step(kStep);  // settle on the springs
  car.handbrakeInput = 0;
}
}  // namespace

GameObject* CreateFlatGround(World& world, float halfSize) {
  // A triangle mesh rather than a box: rays against very large boxes lose
  // precision, and the wheels ride on rays.
  GameObject* ground = world.CreateGameObject("Ground");
  auto* mesh = ground->AddComponent<MeshCollider>();
  float h = halfSize;
  mesh->SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
  return ground;
}

TestDriveResult RunTestDrive(World& world, VehicleController& car, float maxSeconds) {
  TestDriveResult r;
  const Vector3 start = car.transform().position();
  const Quaternion rot = car.transform().rotation();

  // Run 1: top speed (and the 0–100 time on the way).
  Restart(world, car, start, rot);
  car.throttleInput = 1;
  float t = 0, best = 0, bestAt = 0;
  while (t < maxSeconds) {
    world.Step(kStep);
    t += kStep;
    float kmh = car.speedKmh();
    r.maxRollDegrees = std::max(r.maxRollDegrees, RollDegrees(car));
    if (r.accel0to100 < 0 && kmh >= 100.0f) r.accel0to100 = t;
    if (kmh > best + 0.05f) {
      best = kmh;
      bestAt = t;
    }
    if (t - bestAt > 4.0f) break;  // no longer gaining
  }
  r.topSpeedKmh = best;

  // Run 2: up to 100 km/h, then a full stop.
  Restart(world, car, start, rot);
  car.throttleInput = 1;
  for (t = 0; t < maxSeconds && car.speedKmh() < 100.0f; t += kStep) world.Step(kStep);
  if (car.speedKmh() >= 100.0f) {
    car.throttleInput = 0;
    car.brakeInput = 1;
    Vector3 from = car.transform().position();
    for (t = 0; t < 30.0f && car.speedKmh() > 0.5f; t += kStep) world.Step(kStep);
    r.brake100to0m = Vec3::Distance(from, car.transform().position());
  }
  car.brakeInput = 0;
  car.throttleInput = 0;
  return r;
}

}  // namespace ronda
