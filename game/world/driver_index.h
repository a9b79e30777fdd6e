#pragma once
// A driver number carried by a scene object (a raid driver model, a traffic
// car's seat). Set in the scene; nothing in the game reads it back.
#include "engine/core/component.h"

namespace ronda {

class DriverIndex : public Component {
 public:
  int index = 0;
};

}  // namespace ronda
