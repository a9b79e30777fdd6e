#pragma once
// The traffic kit's spawner as the mission controller drives it (car amount
// and keep-radius), with the focus of the traffic manager kept on the player
// and his vehicles known as obstacles to the traffic.
#include "engine/kits/traffic/traffic_spawner.h"
#include "game/core/game_types.h"

namespace ronda {

class CityTrafficSpawner : public TrafficSpawner, public ITrafficSpawner {
 public:
  /// The officer (on foot or seated in the vehicle he drives).
  Ref<GameObject> officer;
  /// Metres further back cars stop behind the player's vehicle: past the
  /// follow camera, which sits about 7.5 m behind the car's middle.
  float keepBackGap = 6.0f;

  void SetAmount(int a) override { amount = a; }
  void SetMaxDistance(float d) override { maxDistance = d; }

 protected:
  void Update() override;
};

}  // namespace ronda
