/*
 * Passes the arrival of an object tagged "PlayerCar" on to the game manager as a finished escort;
 * other objects are ignored.
 */
#include "game/duty/trigger_end_mission.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/game_manager.h"

namespace ronda {

void TriggerEndMission::OnTriggerEnter(Collider& other) { HandleTriggerEnter(other.gameObject()); }

void TriggerEndMission::HandleTriggerEnter(GameObject& other) {
  if (!other.CompareTag("PlayerCar")) return;
  if (GameManager::Instance) GameManager::Instance->SetIsFinishEscort(true);
}

}  // namespace ronda
