#pragma once
// The city's publish/subscribe hub. The handler lists are static and outlive
// scenes; a subscriber adds itself when enabled and removes itself (by owner
// and method) when disabled. Raisers go through Instance; handlers run at once,
// in subscription order.
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class VehicleEvents;
class TriggerMission;
class RandomDriver;
class IBustedBar;  // implemented by the chase's CarBustedBar
class PedestrianController;

class EventSystemManager : public SingletonComponent<EventSystemManager> {
 public:
  static Event<VehicleEvents*, bool> onAnyPlayerEnterExitCar;    // vehicle, enter
  static Event<bool> onWeatherRain;                              // rain
  static Event<bool> onAnyPlayerCanEnterCar;                     // can
  static Event<bool> onAnyPlayerCanExitCar;                      // can
  static Event<int> onEnterBarrierGate;                          // gate id
  static Event<int> onExitBarrierGate;                           // gate id
  static Event<TriggerMission*, bool> onPlayerTriggerMission;    // trigger, active
  static Event<int, bool, bool> onPlayerTriggerTraffic;          // vehicle id, active, check
  static Event<RandomDriver*, int, bool> onPlayerTriggerDriver;  // driver, check id, active
  static Event<bool> onPlayerTriggerLinePath;                    // active
  static Event<bool, IBustedBar*> onEnemyInDistance;             // active, bar
  static Event<PedestrianController*, Vector3, float> onPedestrianKilled;  // who, hit point, force

  void OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter);
  void OnWeatherRain(bool rain);
  void OnAnyPlayerCanEnterCar(bool can);
  void OnAnyPlayerCanExitCar(bool can);
  void OnEnterBarrierGate(int id);
  void OnExitBarrierGate(int id);
  void OnPlayerTriggerMission(TriggerMission* trigger, bool active);
  void OnPlayerTriggerTraffic(int vehicleId, bool active, bool check);
  void OnPlayerTriggerDriver(RandomDriver* driver, int checkId, bool active);
  void OnPlayerTriggerLinePath(bool active);
  void OnEnemyInDistance(bool active, IBustedBar* bar);
  void OnPedestrianKilled(PedestrianController* pedestrian, Vector3 hitPoint, float force);

 protected:
};

}  // namespace ronda
