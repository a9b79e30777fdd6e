/*
 * Each frame passes a chain of gates (camera, on foot, input, muzzle and weapon found, fire
 * interval) before two raycasts settle one hit for ApplyShotHit. Awake registers the component
 * with PlayerManager, through which Update reaches the camera, inputs, equipment and animations.
 * The timer is stamped before the rays are cast, so a shot that hits nothing uses up the interval
 * too.
 */
#include "game/player/player_shoots.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/core/database_manager.h"
#include "game/player/muzzle_effect.h"
#include "game/player/player_animations.h"
#include "game/player/player_audio.h"
#include "game/player/player_equipments.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/player/player_movements.h"
#include "game/player/shot_hit.h"

namespace ronda {

void PlayerShoots::Awake() {
  playerManager = GetComponent<PlayerManager>();
  if (playerManager) playerManager->playerShoots = this;
}

void PlayerShoots::Update() {
  PlayerManager* pm = playerManager;
  Camera* cam = pm ? pm->MainCamera() : nullptr;
  if (!cam) return;
  if (pm->Movements() && pm->Movements()->InsideCar()) return;
  startOrigin = cam->ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
  if (!pm->Inputs() || !pm->Inputs()->Shooting()) return;

  if (!muzzleEffect) muzzleEffect = GetComponentInChildren<MuzzleEffect>(true);
  if (!weaponItem && pm->Equipments() && DatabaseManager::Instance)
    weaponItem = DatabaseManager::Instance->GetWeaponByID(pm->Equipments()->WeaponId());
  if (!muzzleEffect || !weaponItem) return;

  float now = Time::time();
  float interval = weaponItem->fireRate > 0 ? 1.0f / weaponItem->fireRate : 0.0f;
  // A fireRate of 4 gives an interval of 0.25 s. A rate of zero or less gives 0, so a shot passes
  // whenever time has advanced since the last one.
  if (!(now - shootTimer > interval)) return;
  shootTimer = now;

  Vector3 forward = cam->transform().forward();
  // A miss from the camera ends the shot here, before the muzzle ray is tried.
  if (!Physics::Raycast(startOrigin, forward, raycastHit, Physics::Infinity, layerMask)) return;
  RaycastHit hit = raycastHit;
  Transform& muzzle = muzzleEffect->transform();
  if (Physics::Raycast(muzzle.position(), muzzle.forward(), muzzleHit, rayLength, layerMask)) {
    if (!muzzleHit.collider) return;
    hit = muzzleHit;
  }
  if (!hit.collider) return;
  ShotHitResult r = ApplyShotHit(*hit.collider, hit.point, hit.normal);
  if (r.impact) tempBullet = r.impact;
  muzzleEffect->PlayMuzzleEffect();
  if (pm->Animations()) pm->Animations()->PlayShootAnimation();
  ++shotsFired_;
}

}  // namespace ronda
