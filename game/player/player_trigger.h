#pragma once
// The raid look ray: during a raid mission, a ray 5 units ahead of the
// officer (from 1 unit above his feet) finds traffic cars to pull over and
// stopped drivers to question, and tells the mission through the event hub.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

namespace ronda {

class GameObject;

class PlayerTrigger : public Component {
 public:
  RaycastHit hit;
  Ref<GameObject> target;
  /// The traffic car AI found behind the last hit, or none.
  Ref<Component> trafficAI;
  Vector3 rayPos{0, 0, 0};
  float rayLength = 5.0f;

  /// What the traffic system knows of a traffic car: its AI and vehicle id.
  struct TrafficCarInfo {
    Component* ai = nullptr;
    int vehicleId = -1;
  };
  /// Finds the traffic car AI on an object (the hit object's grandparent);
  /// installed by the traffic system. Unset or no AI: ai is null.
  static inline std::function<TrafficCarInfo(GameObject&)> findTrafficCar;

  /// One look (what each frame runs).
  void Look();

 protected:
  void Update() override { Look(); }
};

}  // namespace ronda
