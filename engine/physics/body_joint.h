#pragma once
// A ball-and-socket joint with a swing cone and a twist limit, holding this
// object's Rigidbody to another one: the bones of a ragdoll. The joint lives
// in the simulation while both bodies do; when either body is rebuilt (a
// collider added, the mass changed) the joint is made again at the bodies'
// poses of that moment, so set it up while the bones stand in their rest pose.
//
//   auto* j = forearm->AddComponent<BodyJoint>();
//   j->SetConnectedBody(upperArm->GetComponent<Rigidbody>());
//   j->anchor = {0, 0, 0};          // the elbow, in the forearm's local space
//   j->axis = {0, -1, 0};           // twist axis along the bone
//   j->swingLimit = 80; j->twistLimit = 10;
//
// The two joined bodies do not collide with each other.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Rigidbody;

namespace physics_detail {
struct JointState;
struct WorldImpl;
}  // namespace physics_detail

class BodyJoint : public Component {
 public:
  ~BodyJoint() override;

  /// Pivot in this object's local space (units, unscaled).
  Vector3 anchor{0, 0, 0};
  /// Twist axis in this object's local space; the swing cone opens around it.
  Vector3 axis{0, 1, 0};
  /// Half angle of the swing cone, degrees.
  float swingLimit = 45.0f;
  /// Twist either way about the axis, degrees.
  float twistLimit = 20.0f;

  Rigidbody* connectedBody() const { return connected_.get(); }
  /// The other body; a change takes effect at the next physics step.
  void SetConnectedBody(Rigidbody* rb);
  /// Whether the joint is in the simulation right now.
  bool IsConnected() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  Ref<Rigidbody> connected_;
  physics_detail::JointState* state_ = nullptr;
};

}  // namespace ronda
