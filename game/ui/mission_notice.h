#pragma once
// Keeps the "drive into a mission marker" notice out of the way while a
// mission runs, and brings it back afterwards if it was showing before.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class MissionNotice : public Component {
 public:
  Ref<GameObject> notice;

 protected:
  void LateUpdate() override;

 private:
  bool hiddenForMission_ = false;
};

}  // namespace ronda
