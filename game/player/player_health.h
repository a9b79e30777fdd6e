#pragma once
// The officer's health with the small bar over his head. The hit that brings
// it to 0 leaves him standing with an empty bar; the next one kills him: a
// ragdoll takes his place and the mission controller learns he is dead. The
// bar shows for a while after each hit, unless the camera is right at it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Image;
class PlayerManager;
class Transform;

/// The ragdoll template's body, pushed once when it is spawned.
class IRagdoll {
 public:
  virtual ~IRagdoll() = default;
  virtual void AddForce(const Vector3& hitPoint, float force) = 0;
};

class PlayerHealth : public Component {
 public:
  int currHealth = 100;         // maximum health
  std::string ragdollTemplate;  // spawned at death
  Transform* canvasTransform = nullptr;
  Image* healthBar = nullptr;
  Ref<GameObject> tempRagdoll;
  PlayerManager* playerManager = nullptr;
  int tempHealth = 0;
  bool isShow = false;
  float showTimer = 0;
  float hideNearerThan = 2.0f;  // m from the camera: closer, the bar stays hidden

  void DecreaseHealth(int damage);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Die();
  // Once dead, later hits never play the sound or spawn a body again (also
  // when the ragdoll has already removed itself or there is no template).
  bool dead_ = false;
};

}  // namespace ronda
