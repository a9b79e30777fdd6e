#pragma once
// An enemy's animator parameters, its facing toward the officer (only
// `childToRotate`, the body, turns; the enemy itself keeps world axes for its
// walking) and its crouch capsule. The aim target `lookAtIK` rides on the
// officer, so the arms' aim constraints follow him.
#include "engine/core/component.h"

namespace ronda {

class Animator;
class EnemyManager;
class Transform;

class EnemyAnimations : public Component {
 public:
  Transform* lookAtIK = nullptr;
  Transform* childToRotate = nullptr;
  float crouchY = 0.5f, notCrouchY = 0.85f, crouchHY = 1.25f, notCrouchHY = 1.7f;
  Animator* animator = nullptr;
  EnemyManager* enemyManager = nullptr;
  float input = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace ronda
