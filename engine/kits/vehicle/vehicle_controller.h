#pragma once
// The car controller of the vehicle kit: four (or more) WheelColliders on one
// Rigidbody, an engine with a torque curve, an automatic gearbox, brakes with
// anti-lock, a handbrake on the rear axle, speed-sensitive steering and
// anti-roll bars.
//
//   auto* car = go->AddComponent<VehicleController>();
//   car->wheels = {{fl, flMesh, true, false}, ...};   // steer, drive, handbrake
//   car->throttleInput = 1;                          // written by the input component
//   float kmh = car->speed() * 3.6f;
//
// Inputs are read every physics step: steer -1..1 (right positive), throttle
// -1..1 (negative drives backwards), brake 0..1, handbrake 0..1.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Rigidbody;
class WheelCollider;
class Transform;

/// One wheel of the car: its collider and the mesh that shows it.
struct VehicleWheel {
  WheelCollider* wheelCollider = nullptr;
  Transform* wheelTransform = nullptr;  // moved to the collider's pose each frame (may be null)
  bool steer = false;
  bool drive = false;
  bool handbrake = false;  // the handbrake acts on this wheel
};

/// A point of the engine's torque curve.
struct TorquePoint {
  float rpm;
  float torque;  // newton metres at the crankshaft
};

class VehicleController : public Component {
 public:
  std::vector<VehicleWheel> wheels;

  // --- inputs -----------------------------------------------------------------
  float steerInput = 0;
  float throttleInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;

  // --- tuning -----------------------------------------------------------------
  /// Forward speed limit, m/s.
  float maxSpeedForward = 55.0f;
  /// Backward speed limit, m/s.
  float maxSpeedReverse = 8.0f;
  /// Steering lock at low speed, degrees.
  float maxSteerAngle = 35.0f;
  /// The lock left at the forward speed limit, as a fraction of maxSteerAngle.
  float highSpeedSteerFactor = 0.25f;
  /// Degrees per second the wheels turn towards the wanted angle.
  float steerSpeed = 180.0f;
  /// Maximum brake force of each wheel at its contact, newtons.
  float maxBrakeForce = 8000.0f;
  /// Handbrake force of each handbrake wheel, newtons.
  float handbrakeForce = 9000.0f;
  /// Anti-lock: brake force is eased off a wheel whose slip passes the tyre's peak.
  bool antiLock = true;
  /// Traction control: drive torque is eased off a spinning wheel.
  bool tractionControl = true;

  /// Engine torque curve (rpm ascending); between points it is linear.
  std::vector<TorquePoint> torqueCurve = {{800, 180},  {2000, 250}, {3500, 290},
                                          {4800, 280}, {6000, 245}, {6800, 200}};
  float idleRpm = 800.0f;
  float maxRpm = 6800.0f;
  /// Forward gear ratios (first gear first) and the reverse ratio (positive).
  std::vector<float> gearRatios = {3.4f, 2.1f, 1.5f, 1.15f, 0.92f, 0.76f};
  float reverseRatio = 3.2f;
  float finalDriveRatio = 4.1f;
  /// Drivetrain efficiency (0..1).
  float drivetrainEfficiency = 0.85f;
  float shiftUpRpm = 6000.0f;
  float shiftDownRpm = 2600.0f;
  /// Seconds without drive during a gear change.
  float shiftTime = 0.2f;

  /// Centre of mass in the body's local space (low keeps the car on its wheels).
  Vector3 centerOfMass{0, 0.2f, 0};
  /// Anti-roll bar stiffness per axle, newtons per unit of suspension travel difference.
  float antiRoll = 9000.0f;
  /// Aerodynamic downforce, newtons per (m/s)².
  float downforce = 1.2f;
  /// Aerodynamic drag, newtons per (m/s)².
  float aeroDrag = 0.42f;
  /// Rolling resistance of the tyres as a fraction of the car's weight; it
  /// brings a coasting car to rest.
  float rollingResistance = 0.015f;
  /// Tag of the scene object a reset puts the car at.
  std::string respawnTag = "Respawn";

  // --- state ------------------------------------------------------------------
  /// Signed forward speed, m/s (negative rolling backwards).
  float speed() const { return speed_; }
  float speedKmh() const { return speed_ * 3.6f; }
  /// -1 reverse, 0 neutral, 1.. forward gears.
  int gear() const { return gear_; }
  float engineRpm() const { return engineRpm_; }
  bool isShifting() const { return shiftTimer_ > 0; }
  /// Steer angle the steered wheels have now, degrees.
  float currentSteerAngle() const { return steerAngle_; }
  /// Engine torque at an rpm, from the curve (flat beyond its ends).
  float EngineTorque(float rpm) const;
  Rigidbody* cachedRigidbody() const { return rb_; }
  /// Throttle actually applied this step after the speed limit and gearbox (0..1).
  float appliedThrottle() const { return appliedThrottle_; }

  /// A paused car keeps its wheels braked and ignores its inputs.
  bool paused() const { return paused_; }
  void SetPaused(bool p) { paused_ = p; }

  /// Puts the car at the "Respawn" object (1.6 above it, its rotation) when one
  /// exists, then stops it where it is.
  void ResetVehicle();
  /// Zeroes the body's velocity and angular velocity.
  void ForceStop();

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void UpdateGearbox(float driveWheelRpm, float dt);
  float WheelTravel(WheelCollider& w, bool& grounded) const;
  void ApplyAntiRoll();

  Rigidbody* rb_ = nullptr;
  float speed_ = 0;
  int gear_ = 1;
  float engineRpm_ = 800.0f;
  float shiftTimer_ = 0;
  float steerAngle_ = 0;
  float appliedThrottle_ = 0;
  bool paused_ = false;
  std::vector<float> absScale_;  // per wheel brake release of the anti-lock
  std::vector<float> tcsScale_;  // per wheel drive release of traction control
};

}  // namespace ronda
