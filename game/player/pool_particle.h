#pragma once
// On a pooled effect's root: every time the effect is switched on it checks
// twice a second whether its particles (children included) are still alive,
// and once they are not it hands the effect back to the scene's pool.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ronda {

class ParticleSystem;

class PoolParticle : public Component {
 public:
  ParticleSystem* effect = nullptr;  // found on the object when not set

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Routine CheckIfAlive();
};

}  // namespace ronda
