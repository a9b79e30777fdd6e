/*
 * Adjusts bones after they have been animated: constraints run in list order, each seeing the
 * results of those before it, and attachments copy a bone's final placement onto their own object.
 */
#include "engine/anim/rig.h"

#include "engine/anim/ik.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace ronda {

void MultiAimConstraint::Evaluate() {
  Transform* bone = data.constrainedObject;
  if (!bone || !data.sourceObject) return;
  float w = Mathf::Clamp01(weight);
  if (w <= 0) return;
  Quaternion animated = bone->rotation();
  // Aims at full strength, because the weight is applied once below, to aim and offset together.
  AimBone(*bone, data.aimAxis, data.sourceObject->position(), 1.0f, data.maxAngle);
  Quaternion aimed = glm::normalize(bone->rotation() * Quat::Euler(data.offset));
  bone->SetRotation(w >= 1 ? aimed : glm::slerp(animated, aimed, w));
}

void RigBuilder::Evaluate() {
  for (RigConstraint* c : constraints)
    if (c && c->enabled()) c->Evaluate();
}

void BoneAttachment::Follow() {
  // Looked up until found, then cached.
  if (!rig_) rig_ = GetComponentInParent<HumanoidRig>(true);
  Transform* b = rig_ ? rig_->bone(bone) : nullptr;
  if (!b) return;
  transform().SetPositionAndRotation(b->TransformPoint(localPosition),
                                     b->rotation() * Quat::Euler(localEulerAngles));
}

}  // namespace ronda
