/*
 * Fires an enemy's shots as single rays. Each frame Update passes a chain of early exits (officer
 * present, shooting flag set by EnemyInputs, muzzle and weapon found, interval elapsed) before it
 * casts. Only a ray that hits something goes on to the animation, the damage or impact effect, the
 * muzzle flash, the sound and the shot count.
 */
#include "game/player/enemy_shoots.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/database_manager.h"
#include "game/player/enemy_equipments.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_manager.h"
#include "game/player/muzzle_effect.h"
#include "game/player/object_poolings.h"
#include "game/player/player_health.h"
#include "game/player/shot_hit.h"

namespace ronda {

void EnemyShoots::Awake() { enemyManager = GetComponent<EnemyManager>(); }

void EnemyShoots::Update() {
  EnemyManager* em = enemyManager;
  if (!em || !em->player || !em->Inputs() || !em->Inputs()->Shooting()) return;
  // Muzzle and weapon are looked up here rather than in Awake, and tried again each frame until
  // found.
  if (!muzzleEffect) muzzleEffect = GetComponentInChildren<MuzzleEffect>(true);
  if (!weaponItem && em->Equipments() && DatabaseManager::Instance)
    weaponItem = DatabaseManager::Instance->GetWeaponByID(em->Equipments()->WeaponId());
  if (!muzzleEffect || !weaponItem) return;

  float now = Time::time();
  // The first test also keeps the division from a zero rate. At fireRate 4 more than 0.25 s must
  // have passed.
  if (!(fireRate > 0) || !(now - shootTimer > 1.0f / fireRate)) return;
  // Stamped before the cast, so a ray that hits nothing still uses up the interval.
  shootTimer = now;

  Vector3 origin = muzzleEffect->transform().position();
  direction = em->player->transform().position() - origin + Vector3(0, 1, 0);
  if (!Physics::Raycast(origin, direction, raycastHit, Physics::Infinity, layerMask)) return;
  if (Animator* a = GetComponentInChildren<Animator>()) a->SetTrigger("isShooting");
  if (Collider* c = raycastHit.collider) {
    GameObject& target = c->gameObject();
    if (target.CompareTag("Player")) {
      if (auto* health = target.GetComponent<PlayerHealth>()) health->DecreaseHealth(bulletDamage);
    } else if (ObjectPoolings::Instance) {
      // With onlyPooled set, an exhausted pool gives null and the shot leaves no mark.
      GameObject* fx = ObjectPoolings::Instance->GetObjectFromPool(kBulletEffect, true);
      if (fx) {
        // A look rotation needs an up vector that is not parallel to its forward: on a floor or
        // ceiling, where the normal's y is near 1 or -1, forward stands in for up.
        Vector3 n = raycastHit.normal;
        fx->transform().SetPositionAndRotation(
            raycastHit.point,
            Quat::LookRotation(n, std::abs(n.y) > 0.99f ? Vec3::forward : Vec3::up));
        tempBullet = fx;
      }
    }
  }
  muzzleEffect->PlayMuzzleEffect();
  if (shotAudio) shotAudio->Play();
  ++shotsFired_;
}

}  // namespace ronda
