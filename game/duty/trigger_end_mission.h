#pragma once
// The end-of-escort volume: the player's car reaching it finishes the escort.
#include "engine/core/component.h"

namespace ronda {

class GameObject;

class TriggerEndMission : public Component {
 public:
  void HandleTriggerEnter(GameObject& other);

 protected:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ronda
