#pragma once
// The officer's pistol shots. Each press of "Shoot" with the pistol in hand
// and the weapon's rate allowing it casts a ray from the screen centre along
// the camera's view, then a short ray (rayLength) from the muzzle along the
// barrel; the muzzle ray's hit wins, so an obstacle right in front of the gun
// takes the shot. The hit is handled as in shot_hit.h; then the muzzle flash,
// the shot sound and the recoil play. A shot into open sky is spent without
// flash or recoil.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

namespace ronda {

class MuzzleEffect;
class PlayerManager;
class GameObject;
struct WeaponObject;

class PlayerShoots : public Component {
 public:
  int layerMask = ~0;
  float rayLength = 10;
  float shootTimer = 0;  // game time of the last shot
  Vector3 startOrigin{0, 0, 0};
  RaycastHit raycastHit, muzzleHit;
  Ref<MuzzleEffect> muzzleEffect;
  const WeaponObject* weaponItem = nullptr;
  PlayerManager* playerManager = nullptr;
  Ref<GameObject> tempBullet;

  /// Shots that hit something (flash played) since the officer was made.
  int shotsFired() const { return shotsFired_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int shotsFired_ = 0;
};

}  // namespace ronda
