#pragma once
// Inside a weapon template, at the muzzle: its forward axis points along the
// barrel (where the muzzle ray goes). Playing it fires every particle system
// below it (flash, smoke, the ejected shell).
#include <vector>

#include "engine/core/component.h"

namespace ronda {

class ParticleSystem;

class MuzzleEffect : public Component {
 public:
  std::vector<ParticleSystem*> particleEffects;  // collected at start
  void PlayMuzzleEffect();
  /// Times played since the effect was made (what the dump and tests read).
  int playCount() const { return playCount_; }

 protected:
  void Start() override;

 private:
  void Collect();
  bool collected_ = false;
  int playCount_ = 0;
};

}  // namespace ronda
