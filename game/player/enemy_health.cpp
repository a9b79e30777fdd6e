/*
 * Counts hits on an enemy, shows them on a bar and swaps the body for a ragdoll at death.
 * currHealth is the full amount and tempHealth the running one, which OnEnable refills, so an
 * enemy switched off after dying can be enabled again.
 */
#include "game/player/enemy_health.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/core/game_manager.h"
#include "game/player/enemy_equipments.h"
#include "game/player/enemy_manager.h"
#include "game/player/player_health.h"
#include "game/player/ragdoll.h"
#include "game/ui/sound_manager.h"

namespace ronda {

void EnemyHealth::Awake() { enemyManager = GetComponent<EnemyManager>(); }

// Hides renderers and the bar but leaves the enemy object active, which Die relies on for its
// delayed shutdown.
void EnemyHealth::ShowBody(bool show) {
  for (Renderer* r : skinRender)
    if (r) r->SetEnabled(show);
  // The bar and the pistol go with the body, instead of hanging in the air.
  if (canvasTransform) canvasTransform->gameObject().SetActive(show);
  EnemyEquipments* equip = enemyManager ? enemyManager->Equipments() : nullptr;
  if (equip && equip->gunBase)
    for (Renderer* r : equip->gunBase->gameObject().GetComponentsInChildren<Renderer>(true))
      r->SetEnabled(show);
}

void EnemyHealth::OnEnable() {
  tempRagdoll = nullptr;
  tempHealth = currHealth;
  dead_ = false;
  ShowBody(true);
  if (enemyManager && enemyManager->EnemyCollider())
    enemyManager->EnemyCollider()->SetEnabled(true);
  if (healthBar) healthBar->SetFillAmount(1);
}

void EnemyHealth::Update() {
  if (canvasTransform && enemyManager && enemyManager->player)
    canvasTransform->LookAt(enemyManager->player->transform().position() + Vector3(0, 1.6f, 0));
}

void EnemyHealth::DecreaseHealth() {
  // With currHealth 3, three hits take the bar through 2/3 and 1/3 to 0, and the next one calls
  // Die.
  if (tempHealth > 0 || (tempHealth == 0 && tempRagdoll)) {
    tempHealth = std::max(tempHealth - 1, 0);
    if (healthBar)
      healthBar->SetFillAmount(currHealth > 0 ? float(tempHealth) / float(currHealth) : 0.0f);
  } else if (tempHealth == 0 && !tempRagdoll && !dead_) {
    Die();
  }
}

void EnemyHealth::Die() {
  // Set so that further hits cannot kill again, even if no ragdoll was spawned.
  dead_ = true;
  ShowBody(false);
  // The hidden body must not go on colliding beside its ragdoll.
  if (enemyManager && enemyManager->EnemyCollider())
    enemyManager->EnemyCollider()->SetEnabled(false);
  if (GameManager::Instance) GameManager::Instance->SetVehicleCount(1);
  if (SoundManager::Instance) SoundManager::Instance->PlaySoundEffect(EffectSounds::MAN_DIE);
  // An explosion impulse about the world origin: far from it the body just collapses.
  tempRagdoll = SpawnRagdoll(gameObject(), ragdollTemplate, Vec3::zero, 5.0f);
  StartRoutine(DeactivateLater());
}

// Switches off the enemy object two seconds after death; enabling it again restores body, collider
// and health.
Routine EnemyHealth::DeactivateLater() {
  co_await WaitForSeconds(2.0f);
  gameObject().SetActive(false);
}

}  // namespace ronda
