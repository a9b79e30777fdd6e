/*
 * Filters volume entries down to one hub event per activation: an entry that fails a test leaves
 * the checkpoint armed, and OnEnable arms it again after a counted one.
 */
#include "game/duty/path_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"

namespace ronda {

void PathTrigger::Awake() {
  if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
}

void PathTrigger::OnTriggerEnter(Collider& other) { HandleTriggerEnter(other.gameObject()); }

void PathTrigger::OnEnable() {
  armed_ = true;
  if (boxCollider) boxCollider->SetEnabled(true);
}

void PathTrigger::HandleTriggerEnter(GameObject& other) {
  if (!armed_) return;
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->IsMissionStarted()) return;
  if (!other.CompareTag("PlayerCar")) return;
  if (carriesPlayerPath && !carriesPlayerPath(other)) return;
  path = &other;
  // Disarmed before the event goes out, so neither a handler leading back here nor a direct call
  // can count the crossing twice.
  armed_ = false;
  if (boxCollider) boxCollider->SetEnabled(false);
  if (EventSystemManager::Instance) EventSystemManager::Instance->OnPlayerTriggerLinePath(true);
}

}  // namespace ronda
