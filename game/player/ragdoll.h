#pragma once
// On the root of a ragdoll template: every rigid body below it (the jointed
// bones) is collected when it is made. Whoever spawns the ragdoll pushes it
// once with AddForce, an explosion impulse of radius 5 about the hit point;
// 2 seconds later the ragdoll removes itself.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/player/player_health.h"

namespace ronda {

class GameObject;
class Rigidbody;

class Ragdoll : public Component, public IRagdoll {
 public:
  static constexpr float kPushRadius = 5.0f;
  static constexpr float kLifetime = 2.0f;

  std::vector<Rigidbody*> ragdollBodies;

  void AddForce(const Vector3& hitPoint, float force) override;
  /// Puts each jointed bone where the same bone of `dying`'s skeleton is, so
  /// the body falls from the pose it died in; no skeleton there: unchanged.
  void MatchPose(GameObject& dying);

 protected:
  void Awake() override;

 private:
  Routine RemoveLater();
  bool pushed_ = false;
};

/// Spawns `ragdollTemplate` in place of `dying` (posed as it is) and pushes
/// it once; none when the template is not registered.
GameObject* SpawnRagdoll(GameObject& dying, const std::string& ragdollTemplate,
                         const Vector3& hitPoint, float force);

}  // namespace ronda
