#pragma once
// The hub of an armed criminal (tagged "Enemy"): the other enemy components
// reach their siblings, the officer and the capsule collider through it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class CapsuleCollider;
class EnemyAnimations;
class EnemyEquipments;
class EnemyInputs;
class EnemyShoots;
class GameObject;

/// Layer of the enemies' bodies; their own shots pass through it.
inline constexpr int kEnemyLayer = 10;

class EnemyManager : public Component {
 public:
  Ref<GameObject> player;  // the officer
  EnemyInputs* enemyInputs = nullptr;
  EnemyEquipments* enemyEquipments = nullptr;
  EnemyShoots* enemyShoots = nullptr;
  EnemyAnimations* enemyAnimations = nullptr;
  CapsuleCollider* enemyCollider = nullptr;

  EnemyInputs* Inputs() const { return enemyInputs; }
  EnemyEquipments* Equipments() const { return enemyEquipments; }
  EnemyShoots* Shoots() const { return enemyShoots; }
  EnemyAnimations* Animations() const { return enemyAnimations; }
  CapsuleCollider* EnemyCollider() const { return enemyCollider; }
  void SetEnemyCollider(CapsuleCollider* c) { enemyCollider = c; }

 protected:
  void Awake() override;
};

}  // namespace ronda
