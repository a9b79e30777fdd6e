#pragma once
// A kick of the camera holder: for `t` seconds after PlayRecoilEffect it turns
// toward a random small angle (within ±maxRecoilX, ±maxRecoilY degrees), then
// settles back to rest at half the speed.
#include "engine/core/component.h"

namespace ronda {

class CameraRecoilEffect : public Component {
 public:
  float maxRecoilX = -2;
  float maxRecoilY = 2;
  float recoilSpeed = 2;
  float tempMaxRecoilX = 0, tempMaxRecoilY = 0, tempRecoilTime = 0;

  void PlayRecoilEffect(float seconds);

 protected:
  void Update() override;
};

}  // namespace ronda
