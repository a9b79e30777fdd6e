#pragma once
// A projectile: a rigid body pushed along a direction, that on contact knocks
// a pedestrian down, takes a point off an enemy, or leaves its impact effect
// on anything else. Nothing in the game fires one yet; it is the entry point
// for projectile weapons.
#include <string>

#include "engine/core/component.h"

namespace ronda {

class Rigidbody;
class Transform;

class Bullets : public Component {
 public:
  float speed = 40;  // force along the direction, newtons
  Rigidbody* rb = nullptr;
  std::string impactObject;  // template placed where it hits

  void ForceMove(Transform* direction, const std::string& impact);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(Collision& collision) override;
};

}  // namespace ronda
