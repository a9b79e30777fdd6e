#pragma once
// Reacts to the hub's enter/exit event: seats or unseats the officer, sets
// the drive pose and the helmet, and tells the mission controller which
// vehicle he used last.
#include "engine/core/component.h"

namespace ronda {

class PlayerManager;
class VehicleEvents;

class PlayerEvents : public Component {
 public:
  PlayerManager* playerManager = nullptr;

  void OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter);
  /// A motorbike's rider figure when the local player is not riding it:
  /// drive pose, uniform flag and helmet, nothing moved or disabled.
  void FakePlayerEnterExitCar(VehicleEvents* vehicle, bool enter);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ronda
