#pragma once
// Keeps a crowd of walkers around a centre (the player): `amount` walkers are
// made once through `create` and placed on pavement links within
// `spawnRadius`, away from `minSpawnDistance` and, when a view test is
// installed, out of sight. A walker that wanders beyond `maxDistance`, or
// that has been switched off (a pedestrian that died), is placed anew.
// The spawner shares the network with its walkers (children of its object,
// so they go with it).
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class PedestrianNetwork;
class GameObject;

class PedestrianSpawner : public Component {
 public:
  std::shared_ptr<const PedestrianNetwork> network;
  /// The object the crowd keeps around (the player).
  Ref<GameObject> center;
  int amount = 30;
  float spawnRadius = 70.0f;
  float minSpawnDistance = 20.0f;
  float maxDistance = 90.0f;
  /// Seconds a switched-off walker stays away before it is placed again.
  float respawnDelay = 4.0f;
  /// Seconds between checks of the crowd.
  float checkInterval = 0.5f;

  /// Builds walker number `index` (with a PedestrianNavigation); the spawner
  /// parents it under its own object.
  std::function<GameObject*(int index)> create;
  /// Whether a world point is on screen (unset: nothing is).
  std::function<bool(const Vector3&)> isVisible;

  const std::vector<Ref<GameObject>>& walkers() const { return walkers_; }
  /// Walkers active now.
  int ActiveCount() const;
  /// Places one walker on a pavement link near the centre; false when none
  /// fits. The first placement at start-up may be anywhere in the radius:
  /// nobody sees a crowd that is already there.
  bool Place(GameObject& walker, bool initial = false);
  /// Runs one check of the crowd at once.
  void Check();
  void Seed(uint32_t seed) { rng_.seed(seed); }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Ref<GameObject>> walkers_;
  std::vector<float> awaySince_;
  float timer_ = 0;
  std::mt19937 rng_{11};
};

}  // namespace ronda
