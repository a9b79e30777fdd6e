#pragma once
// Puts objects back when shown: each time this is enabled, every listed
// object gets the local position and rotation at its index and is activated.
// The three lists are parallel; entries beyond the shortest are skipped.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class EnableObject : public Component {
 public:
  std::vector<Ref<GameObject>> reactiveObjects;
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;

 protected:
  void OnEnable() override;
};

}  // namespace ronda
