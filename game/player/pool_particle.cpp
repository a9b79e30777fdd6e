/*
 * Starts one polling routine per activation, which ends itself once it has handed the object back.
 */
#include "game/player/pool_particle.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/player/object_poolings.h"

namespace ronda {

void PoolParticle::Awake() {
  if (!effect) effect = GetComponentInChildren<ParticleSystem>(true);
}

void PoolParticle::OnEnable() { world().StartRoutine(*this, CheckIfAlive()); }

Routine PoolParticle::CheckIfAlive() {
  while (true) {
    co_await WaitForSeconds(0.5f);
    // The wait comes first, so a new effect has half a second before it can count as finished.
    if (!effect || !effect->IsAlive(true)) {
      if (ObjectPoolings::Instance) ObjectPoolings::Instance->ReturnObjectToPool(&gameObject());
      co_return;
    }
  }
}

}  // namespace ronda
