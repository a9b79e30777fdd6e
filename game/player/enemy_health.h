#pragma once
// An enemy's health (10 points) with the bar over its head. Each hit takes one
// point; the hit after the one that reaches 0 kills it: the body is hidden and
// its capsule switched off, the mission counts one more criminal down, a
// ragdoll takes its place, and 2 seconds later the enemy goes away. Enabling
// it again restores full health.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ronda {

class EnemyManager;
class GameObject;
class Image;
class Renderer;
class Transform;

class EnemyHealth : public Component {
 public:
  int currHealth = 10;  // maximum
  std::string ragdollTemplate;
  Transform* canvasTransform = nullptr;
  std::vector<Renderer*> skinRender;  // the body's meshes
  Image* healthBar = nullptr;
  Ref<GameObject> tempRagdoll;
  EnemyManager* enemyManager = nullptr;
  int tempHealth = 0;

  void DecreaseHealth();
  bool isDead() const { return dead_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Die();
  void ShowBody(bool show);
  Routine DeactivateLater();
  // A death is counted once, also when no ragdoll could be made.
  bool dead_ = false;
};

}  // namespace ronda
