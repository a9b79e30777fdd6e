#pragma once
// Constraints applied after the animator and its IK, as an animation-rigging
// layer does: a RigBuilder on the animator's object runs its constraints in
// order while it is enabled. MultiAimConstraint turns a bone so that one of
// its axes points at a source object, then adds a rotation offset.
//
//   auto* aim = go->AddComponent<MultiAimConstraint>();
//   aim->data.constrainedObject = rig->bone(HumanBodyBones::Head);
//   aim->data.sourceObject = lookTarget;
//   rigBuilder->constraints.push_back(aim);
#include <vector>

#include "engine/anim/humanoid.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class Transform;

class RigConstraint : public Component {
 public:
  /// 0 leaves the bone as animated, 1 applies the constraint fully.
  float weight = 1.0f;
  virtual void Evaluate() = 0;
};

class MultiAimConstraint : public RigConstraint {
 public:
  struct Data {
    Transform* constrainedObject = nullptr;
    Transform* sourceObject = nullptr;
    Vector3 aimAxis{0, 0, 1};  // in the bone's own space
    Vector3 offset{0, 0, 0};   // Euler degrees, applied in the bone's own space after aiming
    float maxAngle = 180.0f;   // largest turn away from the animated pose, degrees
  };
  Data data;
  void Evaluate() override;
};

class RigBuilder : public Component {
 public:
  std::vector<RigConstraint*> constraints;
  /// Applies every enabled constraint in order (the animator calls it).
  void Evaluate();
};

/// Keeps its object on a bone of the HumanoidRig above it, at an offset in the
/// bone's space: worn clothing follows the body without being parented to it.
/// Runs in LateUpdate, after the animation.
class BoneAttachment : public Component {
 public:
  HumanBodyBones bone = HumanBodyBones::Head;
  Vector3 localPosition{0, 0, 0};
  Vector3 localEulerAngles{0, 0, 0};
  /// Moves the object onto its bone now.
  void Follow();

 protected:
  void LateUpdate() override { Follow(); }

 private:
  HumanoidRig* rig_ = nullptr;
};

}  // namespace ronda
