/*
 * Counts the officer's health down and runs the bar over his head. DecreaseHealth lowers
 * tempHealth and extends showTimer, Update runs that timer out and turns the bar to the camera,
 * and Die swaps him for a ragdoll. OnEnable restores full health, so switching the object on again
 * starts a new life.
 */
#include "game/player/player_health.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/core/game_manager.h"
#include "game/player/player_manager.h"
#include "game/player/ragdoll.h"
#include "game/ui/sound_manager.h"

namespace ronda {

void PlayerHealth::Awake() { playerManager = GetComponent<PlayerManager>(); }

void PlayerHealth::OnEnable() {
  tempHealth = currHealth;
  tempRagdoll = nullptr;
  dead_ = false;
  if (healthBar) healthBar->SetFillAmount(1);
  showTimer = 0.5f;
}

void PlayerHealth::Update() {
  Camera* cam = playerManager ? playerManager->MainCamera() : nullptr;
  bool tooClose = false;
  if (canvasTransform && cam) {
    canvasTransform->LookAt(cam->transform().position());
    tooClose =
        Vec3::Distance(cam->transform().position(), canvasTransform->position()) < hideNearerThan;
  }
  if (showTimer > 0) {
    showTimer -= Time::deltaTime();
    isShow = true;
  } else if (showTimer != 0) {
    isShow = false;
    // Exactly 0 marks a timer that has run out, so isShow is cleared once and then left alone.
    showTimer = 0;
  }
  // Over the shoulder while aiming, the bar would fill a corner of the screen, skewed.
  if (canvasTransform) {
    const bool shown = isShow && !tooClose;
    if (canvasTransform->gameObject().activeSelf() != shown)
      canvasTransform->gameObject().SetActive(shown);
  }
}

void PlayerHealth::DecreaseHealth(int damage) {
  // With 100 health, a hit of 30 leaves 70 and a bar at 0.7; a hit of 150 stops at 0. Hits add up
  // their seconds, so a quick series keeps the bar visible longer.
  if (tempHealth > 0) {
    tempHealth -= damage;
    if (tempHealth < 1) tempHealth = 0;
    if (healthBar)
      healthBar->SetFillAmount(currHealth > 0 ? float(tempHealth) / float(currHealth) : 0.0f);
    showTimer += 1;
  } else if (!tempRagdoll && !dead_) {
    Die();
  } else {
    if (healthBar) healthBar->SetFillAmount(0);
    showTimer += 1;
  }
}

void PlayerHealth::Die() {
  dead_ = true;
  if (SoundManager::Instance) SoundManager::Instance->PlaySoundEffect(EffectSounds::MAN_DIE);
  // An explosion impulse about the world origin: far from it the body just collapses.
  tempRagdoll = SpawnRagdoll(gameObject(), ragdollTemplate, Vec3::zero, 5.0f);
  if (GameManager::Instance) GameManager::Instance->isPlayerDead = true;
  // Ends this component's updates as well, until a later OnEnable clears dead_.
  gameObject().SetActive(false);
}

}  // namespace ronda
