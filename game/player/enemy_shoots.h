#pragma once
// An enemy's hitscan shots at the officer, repeated at the enemy's own
// `fireRate` while its `shooting` flag is on: a ray from the muzzle toward a
// point one unit above the officer's feet. A hit on the officer costs him
// `bulletDamage`; a hit on anything else leaves a pooled impact effect.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

namespace ronda {

class AudioSource;
class EnemyManager;
class GameObject;
class MuzzleEffect;
struct WeaponObject;

class EnemyShoots : public Component {
 public:
  int layerMask = ~0;
  float fireRate = 1;  // shots per second
  int bulletDamage = 2;
  float shootTimer = 0;
  RaycastHit raycastHit;
  Ref<MuzzleEffect> muzzleEffect;
  const WeaponObject* weaponItem = nullptr;
  EnemyManager* enemyManager = nullptr;
  Ref<GameObject> tempBullet;
  Vector3 direction{0, 0, 0};
  AudioSource* shotAudio = nullptr;  // the report of each shot, when set

  /// Shots fired (rays that hit something).
  int shotsFired() const { return shotsFired_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int shotsFired_ = 0;
};

}  // namespace ronda
