#include "game/world/traffic_counter.h"

#include "engine/physics/collider.h"
#include "game/core/game_manager.h"

namespace ronda {

void TrafficCounter::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("TrafficCar")) return;
  // A car taken off the road inside the volume (recycled, switched off) did
  // not drive out of it.
  if (!other.enabled() || !other.gameObject().activeInHierarchy() || other.IsDestroying()) return;
  counted += 1;
  if (GameManager* gm = GameManager::Instance) gm->SetVehicleCount(1);
}

}  // namespace ronda
