/*
 * Defines the static handler lists and the instance methods that raise them. Each method passes
 * its arguments unchanged to the matching list and keeps no state of its own, so an event raised
 * before a subscriber was added is not replayed to it. Subscribers reach the lists directly, while
 * raisers call the methods on the instance.
 */
#include "game/core/event_system_manager.h"

#include "engine/core/world.h"

namespace ronda {

// These are the single definitions of the lists the class declares. Being static, they accept
// handlers even when no manager instance exists, so components may be enabled in any order
// relative to it.
Event<VehicleEvents*, bool> EventSystemManager::onAnyPlayerEnterExitCar;
Event<bool> EventSystemManager::onWeatherRain;
Event<bool> EventSystemManager::onAnyPlayerCanEnterCar;
Event<bool> EventSystemManager::onAnyPlayerCanExitCar;
Event<int> EventSystemManager::onEnterBarrierGate;
Event<int> EventSystemManager::onExitBarrierGate;
Event<TriggerMission*, bool> EventSystemManager::onPlayerTriggerMission;
Event<int, bool, bool> EventSystemManager::onPlayerTriggerTraffic;
Event<RandomDriver*, int, bool> EventSystemManager::onPlayerTriggerDriver;
Event<bool> EventSystemManager::onPlayerTriggerLinePath;
Event<bool, IBustedBar*> EventSystemManager::onEnemyInDistance;
Event<PedestrianController*, Vector3, float> EventSystemManager::onPedestrianKilled;

// Invoke runs the handlers before returning, so a raiser must expect its own state to have changed
// after this call.
void EventSystemManager::OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter) {
  onAnyPlayerEnterExitCar.Invoke(vehicle, enter);
}
void EventSystemManager::OnWeatherRain(bool rain) { onWeatherRain.Invoke(rain); }
void EventSystemManager::OnAnyPlayerCanEnterCar(bool can) { onAnyPlayerCanEnterCar.Invoke(can); }
void EventSystemManager::OnAnyPlayerCanExitCar(bool can) { onAnyPlayerCanExitCar.Invoke(can); }
void EventSystemManager::OnEnterBarrierGate(int id) { onEnterBarrierGate.Invoke(id); }
void EventSystemManager::OnExitBarrierGate(int id) { onExitBarrierGate.Invoke(id); }
void EventSystemManager::OnPlayerTriggerMission(TriggerMission* trigger, bool active) {
  onPlayerTriggerMission.Invoke(trigger, active);
}
void EventSystemManager::OnPlayerTriggerTraffic(int vehicleId, bool active, bool check) {
  onPlayerTriggerTraffic.Invoke(vehicleId, active, check);
}
void EventSystemManager::OnPlayerTriggerDriver(RandomDriver* driver, int checkId, bool active) {
  onPlayerTriggerDriver.Invoke(driver, checkId, active);
}
void EventSystemManager::OnPlayerTriggerLinePath(bool active) {
  onPlayerTriggerLinePath.Invoke(active);
}
void EventSystemManager::OnEnemyInDistance(bool active, IBustedBar* bar) {
  onEnemyInDistance.Invoke(active, bar);
}
void EventSystemManager::OnPedestrianKilled(PedestrianController* pedestrian, Vector3 hitPoint,
                                            float force) {
  onPedestrianKilled.Invoke(pedestrian, hitPoint, force);
}

}  // namespace ronda
