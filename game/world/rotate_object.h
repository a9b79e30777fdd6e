#pragma once
// A wiper blade of the in-car rain-on-glass view: RotateWiper sweeps it from
// its rest angle to 90 degrees about z and back without end (0.8 s each way,
// quadratic ease-in); StopWiper cancels the sweep and returns the blade to
// rest over 0.8 s, once. Both need the game's TweenManager; without it they
// do nothing. The rest angle is the blade's local rotation when it starts.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/vehicles/vehicle_fx_links.h"

namespace ronda {

class RotateObject : public Component, public IWiperArm {
 public:
  Vector3 currRotation{0};
  static constexpr float kSweepSeconds = 0.8f;

  void RotateWiper() override;
  void StopWiper() override;

 protected:
  void Awake() override;
};

}  // namespace ronda
