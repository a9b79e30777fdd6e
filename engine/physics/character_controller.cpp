/*
 * Passes moves to the physics world's MoveCharacter and marks the capsule for rebuilding when its
 * size or centre really changes.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ronda {

CollisionFlags CharacterController::Move(const Vector3& delta) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  return physics_detail::ImplOf(*this).MoveCharacter(*this, delta);
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  if (!isActiveAndEnabled()) return false;
  const TimeState& t = world().time();
  float dt = t.inFixedStep ? t.fixedDeltaTime * t.timeScale : t.deltaTime;
  float g = -physics_detail::ImplOf(*this).gravity.y;
  // On the ground the fall speed restarts at one step's gravity, not zero, so the capsule still
  // presses down. With g 9.81 and dt 0.02 it is 0.196, then 0.392 after one airborne step.
  pendingFall_ = grounded_ ? g * dt : pendingFall_ + g * dt;
  Move(Vector3(speed.x * dt, -pendingFall_ * dt, speed.z * dt));
  return grounded_;
}

void CharacterController::SetCenter(const Vector3& c) {
  if (c == center_) return;
  center_ = c;
  MarkDirty();
}
void CharacterController::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  MarkDirty();
}
void CharacterController::SetHeight(float h) {
  if (h == height_) return;
  height_ = h;
  MarkDirty();
}

}  // namespace ronda
