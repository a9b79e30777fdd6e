#pragma once
// An upright capsule moved only by Move(): it slides along walls, steps onto
// kerbs up to stepOffset, walks up slopes up to slopeLimit and stays skinWidth
// clear of surfaces. It is not pushed by forces; dynamic bodies bounce off it,
// rays hit it and trigger volumes report it. Disabled, it collides with nothing
// and Move does nothing.
#include "engine/physics/collider.h"

namespace ronda {

class CharacterController : public Collider {
 public:
  CharacterController() : Collider(Shape::Character) {}

  /// Moves by `delta` (world space) as far as the scene allows.
  CollisionFlags Move(const Vector3& delta);
  /// Moves at `speed` (units per second, y ignored) for this step, with gravity.
  bool SimpleMove(const Vector3& speed);

  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  /// Movement of the last Move divided by the step it ran in.
  const Vector3& velocity() const { return velocity_; }

  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  /// Steepest walkable slope, degrees.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  /// Tallest step climbed without jumping.
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float h) { stepOffset_ = h < 0 ? 0 : h; }
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float w) { skinWidth_ = w < 0.001f ? 0.001f : w; }
  float minMoveDistance() const { return minMoveDistance_; }
  void SetMinMoveDistance(float d) { minMoveDistance_ = d < 0 ? 0 : d; }

 private:
  friend struct physics_detail::WorldImpl;
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_{0, 0, 0};
  bool needsRecovery_ = true;
  Vector3 lastPosition_{0, 0, 0};
  float pendingFall_ = 0;  // SimpleMove's accumulated fall speed
};

}  // namespace ronda
