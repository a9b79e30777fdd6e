#pragma once
// Fades a mission marker's glowing walls as the main camera comes near, so a
// camera inside the column sees the street, not a screen of colour. The
// walls' additive tint keeps its colour; its alpha goes from the authored
// value at `fadeFar` metres (horizontal distance) to 0 at `fadeNear`. The
// solid guide arrows switch off nearer than `hideNear`: from a car stopped in
// the marker they would hang in front of the camera.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Material;

class MarkerFade : public Component {
 public:
  std::vector<std::shared_ptr<Material>> glows;
  std::vector<Ref<GameObject>> solids;
  float fadeNear = 4.5f, fadeFar = 14.0f;
  float hideNear = 7.0f;

  /// 0..1: how much of the glow shows at a distance.
  static float Visibility(float distance, float nearDistance, float farDistance);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<float> alphas_;
};

}  // namespace ronda
