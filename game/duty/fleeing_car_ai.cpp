#include "game/duty/fleeing_car_ai.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"

namespace ronda {

void FleeingCarAI::Awake() {
  ai_ = GetComponent<TrafficCarAI>();
  driver_ = GetComponent<TrafficCarDriver>();
}

void FleeingCarAI::SetCautiousSpeedFactor(float factor) {
  cautiousSpeedFactor = factor;
  Apply();
}

void FleeingCarAI::SetAccelSensitivity(float sensitivity) {
  accelSensitivity = sensitivity;
  Apply();
}

void FleeingCarAI::Apply() {
  // Corners at 10..50 % of the top speed, never slower than a cautious 15 km/h.
  if (ai_) ai_->turnSpeedKmh = std::max(15.0f, topSpeedKmh * cautiousSpeedFactor);
  // The kit's throttle per m/s short of the speed: 0.01 → 0.1, 0.1 → 1.
  if (driver_) driver_->throttleGain = std::clamp(accelSensitivity * 10.0f, 0.1f, 1.0f);
}

}  // namespace ronda
