#pragma once
// Groups the traffic lights of one junction. Carries the group's green and
// yellow times for the scene's set-up; the lights run on their own lamp times.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class TSTrafficLight;

class TSTrafficLightGroupManager : public Component {
 public:
  float greenLightTime = 25.0f;
  float yellowLightTime = 5.0f;
  /// The lights of the junction (scene wiring; the dump reads them).
  std::vector<Ref<TSTrafficLight>> lights;
};

}  // namespace ronda
