#pragma once
// Builds the physical part of a kit car: a body with a box collider and a
// Rigidbody, four wheel objects with WheelColliders and a mesh child each, and
// a VehicleController wired to them. The caller tunes the controller and adds
// the looks and the game's components.
//
//   CarBody body;                      // a mid-size sedan
//   GameObject* car = BuildKitCar(world, body, "Car");
//   car->GetComponent<VehicleController>()->maxSpeedForward = 55;
#include <string>

#include "engine/core/math.h"

namespace ronda {

class GameObject;
class World;

struct CarBody {
  float mass = 1450.0f;
  Vector3 size{1.8f, 1.35f, 4.6f};  // collider box: width, height, length
  float groundClearance = 0.28f;    // bottom of the box above the ground at rest
  float wheelbase = 2.7f;
  float track = 1.56f;
  float wheelRadius = 0.33f;
  float wheelMass = 20.0f;  // tyre and rim
  float suspensionDistance = 0.22f;
  float spring = 38000.0f;
  float damper = 4200.0f;
  /// Tyre grip multiplier (1 = grip of about one g).
  float grip = 1.0f;
  bool frontDrive = false;
  bool rearDrive = true;
  /// Centre of mass above the ground at rest and ahead of the middle.
  float centerOfMassHeight = 0.42f;
  float centerOfMassForward = 0.1f;
};

/// Names of the wheel objects, front left first: "WheelFL", "WheelFR", "WheelRL", "WheelRR".
extern const char* const kCarWheelNames[4];

/// The car's root at `position`; its origin is on the ground between the axles.
GameObject* BuildKitCar(World& world, const CarBody& body, const std::string& name,
                        const Vector3& position = Vec3::zero,
                        const Quaternion& rotation = Quat::identity);

}  // namespace ronda
