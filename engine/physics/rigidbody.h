#pragma once
// A simulated body. Its colliders are those on its object and on children
// without a nearer body. Dynamic bodies move under gravity, forces and contacts
// and write their pose back to the Transform after each physics step; setting
// the Transform of a body teleports it. Kinematic bodies follow their Transform
// (or MovePosition/MoveRotation) and push dynamic bodies out of the way.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace ronda {

namespace physics_detail {
struct BodyState;
struct WorldImpl;
}  // namespace physics_detail

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear drag: the velocity shrinks by drag × step each step.
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  /// Stored for the renderer; the simulation itself steps without it.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  /// Angular speed limit in radians per second (7 by default).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float v) { maxAngularVelocity_ = v; }

  /// Centre of mass in the object's local space. Until set it is the
  /// volume-weighted centre of the body's colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  /// Radians per second, world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  /// Velocity of a world-space point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

  /// Pose of the object's origin as the simulation has it.
  Vector3 position() const;
  Quaternion rotation() const;
  /// Teleports the body (and its Transform) at once.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  /// Kinematic bodies travel to the pose during the next step (pushing what is
  /// in the way); dynamic ones are placed there at the start of the next step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                          ForceMode mode = ForceMode::Force);
  /// A push away from `position`, full at the body and fading to nothing at
  /// `radius` (measured to the body's bounds; radius 0 means no fading). The
  /// direction is taken from a point `upwardsModifier` below the explosion, so
  /// a positive modifier lifts bodies. Applied at the centre of mass.
  void AddExplosionForce(float force, const Vector3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::BodyState;
  /// The live body, built on demand; null while the component is not in a world.
  physics_detail::BodyState* Live() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  float maxAngularVelocity_ = 7.0f;
  Vector3 centerOfMass_{0, 0, 0};
  bool centerOfMassSet_ = false;
  Vector3 velocity_{0, 0, 0};  // kept while not simulated
  Vector3 angularVelocity_{0, 0, 0};
  physics_detail::BodyState* state_ = nullptr;
};

}  // namespace ronda
