#pragma once
// How far a car is from the player's vehicle: `stuck` is set while it is
// farther than `maxDistance` (an escorted car left behind). Disabling the
// component puts the car back where it stood when it was created, so a
// replayed escort starts with its cars in place.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/game_types.h"

namespace ronda {

class CarAIDistance : public Component, public IEscortDistance {
 public:
  float distance = 0;
  float maxDistance = 100.0f;
  bool stuck = false;
  Vector3 startPosition{0, 0, 0};
  Quaternion startRotation{1, 0, 0, 0};

  bool IsStuck() const override { return stuck; }
  /// Measures the distance (what Update runs).
  void Measure();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Measure(); }
};

}  // namespace ronda
