/*
 * Looks up the sibling enemy components once, on waking, and keeps plain pointers to them for the
 * accessors to hand out.
 */
#include "game/player/enemy_manager.h"

#include "engine/physics/collider.h"
#include "game/player/enemy_animations.h"
#include "game/player/enemy_equipments.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_shoots.h"

namespace ronda {

void EnemyManager::Awake() {
  enemyInputs = GetComponent<EnemyInputs>();
  enemyEquipments = GetComponent<EnemyEquipments>();
  enemyShoots = GetComponent<EnemyShoots>();
  enemyAnimations = GetComponent<EnemyAnimations>();
  // A collider assigned beforehand wins over the lookup.
  if (!enemyCollider) enemyCollider = GetComponent<CapsuleCollider>();
}

}  // namespace ronda
