#pragma once
// Ripples a water surface: at start the material keeps its colour with alpha
// `alpha` and its texture repeats `waveScale` times; then every 0.01 s the
// texture offset becomes 0.15 x ping-pong(game time x speed, 100) on both axes.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ronda {

class Material;

class WaterMovement : public Component {
 public:
  float speed = 0.7f;
  float alpha = 0.5f;
  float waveScale = 3;
  std::shared_ptr<Material> waterMat;  // the renderer's on the same object when unset
  float moveWater = 0;

  /// 0 rising to `length` and back, repeating.
  static float PingPong(float t, float length);

 protected:
  void Start() override;

 private:
  Routine Ripple();
};

}  // namespace ronda
