/*
 * Declares one handler per kind of player event, covering cars, mission triggers, traffic checks,
 * drivers and nearby enemies; OnEnable and OnDisable are overridden so that the forwarding can
 * follow the component's enabled state.
 */
#pragma once
// Forwards the event hub's player events to the HUD while enabled.
#include "engine/core/component.h"

namespace ronda {

// Forward declarations are enough, since the handlers take these types only by pointer.
class VehicleEvents;
class TriggerMission;
class RandomDriver;
class IBustedBar;

class UIEvent : public Component {
 public:
  void OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter);
  void OnAnyPlayerCanEnterCar(bool can);
  void OnAnyPlayerCanExitCar(bool can);
  void OnPlayerTriggerMission(TriggerMission* trigger, bool active);
  void OnPlayerTriggerTraffic(int vehicleId, bool active, bool check);
  void OnPlayerTriggerDriver(RandomDriver* driver, int checkId, bool active);
  void OnEnemyInDistance(bool active, IBustedBar* bar);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ronda
