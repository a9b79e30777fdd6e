#pragma once
// The style of a fleeing car's driver, laid over the traffic kit's AI and
// driver of the same car: the cautious speed factor is the share of the
// car's top speed it dares to take corners at, the acceleration sensitivity
// how hard it opens the throttle to reach its speed. The kit still steers,
// keeps its distance to what is ahead and follows the circuit's lanes.
#include "engine/core/component.h"
#include "game/duty/car_busted_bar.h"

namespace ronda {

class TrafficCarAI;
class TrafficCarDriver;

class FleeingCarAI : public Component, public IChaseDrivingStyle {
 public:
  /// Top speed on the circuit, km/h (the lanes' speed is set from it).
  float topSpeedKmh = 70.0f;
  float cautiousSpeedFactor = 0.1f;
  float accelSensitivity = 0.04f;

  void SetCautiousSpeedFactor(float factor) override;
  void SetAccelSensitivity(float sensitivity) override;
  /// Writes the style into the kit components.
  void Apply();

 protected:
  void Awake() override;
  void OnEnable() override { Apply(); }

 private:
  TrafficCarAI* ai_ = nullptr;
  TrafficCarDriver* driver_ = nullptr;
};

}  // namespace ronda
