#pragma once
// A test track for kit cars: flat ground, and a drive that measures 0–100 km/h
// time, top speed and the braking distance from 100 km/h, by writing the
// controller's inputs directly and stepping the world at the physics rate.
namespace ronda {

class GameObject;
class World;
class VehicleController;

/// A large static ground box with its top at y = 0.
GameObject* CreateFlatGround(World& world, float halfSize = 3000.0f);

struct TestDriveResult {
  float accel0to100 = -1;  // seconds, -1 when 100 km/h was never reached
  float topSpeedKmh = 0;
  float brake100to0m = -1;   // metres, -1 when not measured
  float maxRollDegrees = 0;  // largest body roll seen while driving
};

/// Full throttle until the speed stops rising (or `maxSeconds`), then a fresh
/// run to 100 km/h and a full stop; each run starts from the car's pose at the call.
TestDriveResult RunTestDrive(World& world, VehicleController& car, float maxSeconds = 90.0f);

}  // namespace ronda
