/*
 * Turns an enemy's inputs into animator parameters, body facing and capsule size each frame. Awake
 * finds the manager and animator, Start attaches the aim target to the officer, and Update does
 * nothing without a manager and its inputs.
 */
#include "game/player/enemy_animations.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/player/enemy_equipments.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_manager.h"

namespace ronda {

void EnemyAnimations::Awake() {
  enemyManager = GetComponent<EnemyManager>();
  if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void EnemyAnimations::Start() {
  if (!lookAtIK || !enemyManager || !enemyManager->player) return;
  Transform& officer = enemyManager->player->transform();
  lookAtIK->SetParent(&officer, false);
  lookAtIK->SetLocalPosition(officer.forward());
  lookAtIK->SetLocalRotation(Quat::identity);
}

void EnemyAnimations::Update() {
  EnemyManager* em = enemyManager;
  EnemyInputs* in = em ? em->Inputs() : nullptr;
  if (!in) return;
  input = 0;
  if (in->Horizontal() != 0) input = in->Horizontal();
  // Vertical wins when both axes are in use: horizontal 1 with vertical -1 gives -1.
  if (in->Vertical() != 0) input = in->Vertical();
  if (animator) {
    animator->SetFloat("horizontal", input);
    animator->SetBool("isJumping", in->Jumping());
    animator->SetBool("isAiming", em->Equipments() && em->Equipments()->EquipPistolHS9());
    animator->SetBool("isCrouching", in->Crouching());
  }
  if (childToRotate && em->player) {
    Vector3 p = em->player->transform().position();
    // Takes the enemy's own height, so an officer on higher ground does not tilt the body.
    Vector3 at(p.x, transform().position().y, p.z);
    // A point at the body's own position would give no direction to face.
    if (glm::distance(at, childToRotate->position()) > 1e-3f) childToRotate->LookAt(at);
  }
  if (CapsuleCollider* cap = em->EnemyCollider()) {
    if (in->Crouching()) {
      cap->SetCenter({0, crouchY, 0});
      cap->SetHeight(crouchHY);
    } else {
      // Restores only values that crouching set, leaving other capsule sizes alone.
      if (cap->center() == Vector3(0, crouchY, 0)) cap->SetCenter({0, notCrouchY, 0});
      if (cap->height() == crouchHY) cap->SetHeight(notCrouchHY);
    }
  }
}

}  // namespace ronda
