#include "game/player/ragdoll.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

void Ragdoll::Awake() { ragdollBodies = GetComponentsInChildren<Rigidbody>(true); }

void Ragdoll::AddForce(const Vector3& hitPoint, float force) {
  for (Rigidbody* rb : ragdollBodies)
    if (rb) rb->AddExplosionForce(force, hitPoint, kPushRadius, 0.0f, ForceMode::Impulse);
  // One removal however often it is pushed.
  if (pushed_) return;
  pushed_ = true;
  StartRoutine(RemoveLater());
}

Routine Ragdoll::RemoveLater() {
  co_await WaitForSeconds(kLifetime);
  Destroy(&gameObject());
}

}  // namespace ronda
