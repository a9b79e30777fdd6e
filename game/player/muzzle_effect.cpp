#include "game/player/muzzle_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace ronda {

void MuzzleEffect::Collect() {
  particleEffects = GetComponentsInChildren<ParticleSystem>(true);
  collected_ = true;
}

void MuzzleEffect::Start() { Collect(); }

void MuzzleEffect::PlayMuzzleEffect() {
  // A shot in the frame the pistol came out, before its first Start.
  if (!collected_) Collect();
  ++playCount_;
  for (ParticleSystem* ps : particleEffects)
    if (ps) {
      ps->Stop(false, true);
      ps->Play(false);
    }
}

}  // namespace ronda
