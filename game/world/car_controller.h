#pragma once
// The drive of a follower car (an escorted car, or a car that follows another
// follower): constant motor torque on the driven wheels, cut while the target
// stands close; a speed cap from the distance to the target, which is what
// slows the follower (it has no brakes of its own); steering helper,
// downforce and tyre-smoke on wheel spin. Works on the car's wheel colliders
// directly (not through the vehicle kit's controller).
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class Rigidbody;
class WheelCollider;
class Transform;
class CarAIControl;
class AudioSource;
class ParticleSystem;

/// Wheel spin effects of one wheel (smoke and skid sound), any may be null.
struct WheelEffects {
  ParticleSystem* smoke = nullptr;
  AudioSource* skid = nullptr;
  bool skidding = false;  // skid sound playing
  int smokeEmitted = 0;   // puffs emitted (for tests)
};

class CarController : public Component {
 public:
  bool m_skidding = true;
  int m_carDriveType = 2;  // 0 front two driven, 1 rear two, 2 all four
  std::array<WheelCollider*, 4> m_wheelColliders{};
  std::array<Transform*, 4> m_wheelMeshes{};
  std::array<WheelEffects, 4> m_wheelEffects{};
  Vector3 m_centreOfMassOffset{0, 0, 0};
  int m_speedType = 1;  // 0 miles per hour, 1 kilometres per hour
  float m_topspeed = 200.0f;
  float m_maxSteerAngle = 25.0f;
  float m_steerHelper = 0.7f;
  float m_slipLimit = 0.5f;
  float m_downforceTorque = 100.0f;
  float m_handbrakeTorque = 1.0f;  // replaced by the largest float on Start: a multiplier
  float m_brakeTorque = 20000.0f;
  float m_thrustTorque = 7000.0f;

  // State.
  float m_spd = 0;  // own speed in the speed unit
  float m_tpd = 0;  // speed cap now, in the speed unit
  float m_steerAngle = 0;
  float m_oldRotation = 0;
  Rigidbody* m_rigidbody = nullptr;
  CarAIControl* m_carAIControl = nullptr;

  float BrakeInput() const { return brakeInput_; }
  float AccelInput() const { return accelInput_; }
  /// The target's speed in km/h (0 when the target is another computer car).
  float CurrentSpeed() const;
  /// The own body's velocity along its forward axis, m/s.
  float VelocitySpeed() const;

  void Move(float steering, float accel, float footbrake, float handbrake);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SteerHelper();
  void ApplyDrive(float d);
  void CapSpeed(float d);
  void CheckForWheelSpin();
  float brakeInput_ = 0;
  float accelInput_ = 0;
};

}  // namespace ronda
