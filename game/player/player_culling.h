#pragma once
// Switches a group of parked vehicles off while the officer is far from the
// first of them, sparing the vehicle he uses.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class PlayerCulling : public Component {
 public:
  std::vector<Ref<GameObject>> vehicles;
  float maxDistance = 150.0f;
  float distance = 0;  // last measured, to the first entry

 protected:
  void Update() override;
};

}  // namespace ronda
