#pragma once
// Keeps `amount` traffic cars on the road around the player: new cars appear
// on road lanes between `minDistance` and `maxDistance` from the player and
// out of the camera's view; cars left behind beyond `maxDistance` (and out of
// view), or standing stuck out of view, are taken off the road and reused.
//
// Cars are built from named templates (World::Instantiate) that carry the
// three kit components (TrafficNavigation, TrafficCarAI, TrafficCarDriver);
// the spawner owns the cars it made and keeps the unused ones inactive.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class TrafficManager;
struct TrafficLane;

struct TrafficSpawnEntry {
  std::string templateName;
  int vehicleId = -1;
};

class TrafficSpawner : public Component {
 public:
  int amount = 25;
  float maxDistance = 180.0f;
  float minDistance = 35.0f;
  /// Free road a new car needs around it, metres.
  float spawnClearance = 14.0f;
  /// No car is placed this close to the player or the camera, even on the
  /// first fill, nor on the stretch of the player's own lane that leads to
  /// him within `approachClear` (it would drive up and queue under the camera).
  float keepClearRadius = 25.0f;
  float approachClear = 70.0f;
  /// Seconds between checks, and cars placed per check at most.
  float checkInterval = 0.25f;
  int spawnsPerCheck = 4;
  /// A car standing this long out of view is taken off the road.
  float stuckSeconds = 40.0f;
  std::vector<TrafficSpawnEntry> vehicles;
  uint32_t seed = 20240517u;
  /// Called for every car when it is (re)placed on the road.
  std::function<void(GameObject&)> onPlaced;

  /// Cars on the road now.
  int ActiveCount() const;
  const std::vector<Ref<GameObject>>& activeCars() const { return active_; }
  /// One check (what Update runs every `checkInterval`).
  void Tick();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool TryPlace(TrafficManager& m, bool anywhere);
  void Recycle(size_t index);
  bool Visible(TrafficManager& m, const Vector3& p) const;
  bool NearPlayerOrCamera(TrafficManager& m, const TrafficLane& lane, int segment,
                          const Vector3& p) const;
  std::vector<Ref<GameObject>> active_;
  std::vector<Ref<GameObject>> pool_;
  std::mt19937 rng_;
  float timer_ = 0;
  bool warm_ = true;  // the first fill, before anything was drawn, may place anywhere
};

}  // namespace ronda
