#pragma once
// A ray-cast wheel on a parent Rigidbody. Each physics step it casts from its
// centre down its local y axis (suspensionDistance + radius), pushes the body up
// with a spring and damper that settle at targetPosition, spins under motor and
// brake torque, and applies tyre forces from slip-based friction curves at the
// contact. The spin and the tyre's forward force are solved together for each
// step, so torques within the tyre's grip keep the wheel rolling however light
// it is, and a brake beyond the grip holds the tyre at its peak while the wheel
// still turns, rather than locking it. At low speed the grip holds like static
// friction, so a braked car stands still on a slope. Steer angle is in degrees about the wheel's up
// axis, positive to the right.
#include "engine/physics/collider.h"

namespace ronda {

class WheelCollider : public Collider {
 public:
  WheelCollider() : Collider(Shape::Wheel) { sidewaysFriction_ = {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r > 0.01f ? r : 0.01f; }
  float mass() const { return mass_; }
  void SetMass(float m) { mass_ = m > 0.01f ? m : 0.01f; }
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float d) { suspensionDistance_ = d < 0 ? 0 : d; }
  const JointSpring& suspensionSpring() const { return suspensionSpring_; }
  void SetSuspensionSpring(const JointSpring& s) { suspensionSpring_ = s; }
  /// Where forces act, measured up from the base of the resting wheel.
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }
  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& c) { forwardFriction_ = c; }
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& c) { sidewaysFriction_ = c; }
  /// Rolling resistance of the wheel itself (torque per rad/s).
  float wheelDampingRate() const { return wheelDampingRate_; }
  void SetWheelDampingRate(float r) { wheelDampingRate_ = r < 0 ? 0 : r; }

  /// Newton metres; positive drives forwards.
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float t) { motorTorque_ = t; }
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float t) { brakeTorque_ = t < 0 ? 0 : t; }
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

  /// Wheel spin in revolutions per minute, positive rolling forwards.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  /// The body mass this wheel carries (from the wheel layout around the centre of mass).
  float sprungMass() const { return sprungMass_; }
  /// The last contact; false when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// World pose of the wheel: suspension travel, steering and spin applied.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 private:
  friend struct physics_detail::WorldImpl;
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_;
  float forceAppPointDistance_ = 0.0f;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_;
  float wheelDampingRate_ = 0.25f;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;

  // Simulation state.
  float rpm_ = 0;
  float omega_ = 0;        // rad/s
  float spinDegrees_ = 0;  // visual spin
  float extension_ = -1;   // suspension travel below the centre; <0 before the first step
  bool grounded_ = false;
  float sprungMass_ = 0;
  WheelHit hit_;
  float lastMotor_ = 0, lastBrake_ = 0, lastSteer_ = 0;
};

}  // namespace ronda
