#pragma once
// On the root of a ragdoll template: every rigid body below it (the jointed
// bones) is collected when it is made. Whoever spawns the ragdoll pushes it
// once with AddForce, an explosion impulse of radius 5 about the hit point;
// 2 seconds later the ragdoll removes itself.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/player/player_health.h"

namespace ronda {

class Rigidbody;

class Ragdoll : public Component, public IRagdoll {
 public:
  static constexpr float kPushRadius = 5.0f;
  static constexpr float kLifetime = 2.0f;

  std::vector<Rigidbody*> ragdollBodies;

  void AddForce(const Vector3& hitPoint, float force) override;

 protected:
  void Awake() override;

 private:
  Routine RemoveLater();
  bool pushed_ = false;
};

}  // namespace ronda
