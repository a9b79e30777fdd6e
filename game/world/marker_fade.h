#pragma once
// Fades a mission marker's glowing walls as the main camera comes near, so a
// camera inside the column sees the street, not a screen of colour. The
// walls' additive tint keeps its colour; its alpha goes from the authored
// value at `fadeFar` metres (horizontal distance) to 0 at `fadeNear`.
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace ronda {

class Material;

class MarkerFade : public Component {
 public:
  std::vector<std::shared_ptr<Material>> glows;
  float fadeNear = 4.5f, fadeFar = 14.0f;

  /// 0..1: how much of the glow shows at a distance.
  static float Visibility(float distance, float nearDistance, float farDistance);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<float> alphas_;
};

}  // namespace ronda
