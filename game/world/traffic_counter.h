#pragma once
// A counting volume at a junction exit of the traffic mission: every collider
// tagged "TrafficCar" that leaves it adds one to the mission counter (also
// outside a mission; the mission resets the counter when it starts). The
// player's car ("PlayerCar") and the officer ("Player") are never counted,
// nor a car that is switched off or taken off the road inside the volume.
#include "engine/core/component.h"

namespace ronda {

class TrafficCounter : public Component {
 public:
  /// Cars that left the volume since the scene started (for the dump and tests).
  int counted = 0;

 protected:
  void OnTriggerExit(Collider& other) override;
};

}  // namespace ronda
