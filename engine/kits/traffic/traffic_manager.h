#pragma once
// The traffic kit's main manager: it owns the lane graph, knows the cars and
// the other things cars must not run into, and the focus (the player and the
// camera) that decides which cars drive with full physics.
//
//   auto* tm = go->AddComponent<TrafficManager>();
//   int a = tm->AddLane(lane);                   // while building the city
//   tm->Connect(a, 0, b, junction);              // a turn path from a into b
//   tm->BuildConflicts();                        // once every connector is in
//
// One manager per scene (`Instance`); lanes are only added while building.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/kits/traffic/traffic_lane.h"

namespace ronda {

class TrafficCarAI;
class Transform;

class TrafficManager : public Component {
 public:
  static inline TrafficManager* Instance = nullptr;

  std::vector<TrafficLane> lanes;

  // --- focus ------------------------------------------------------------------
  /// The player (on foot or in a car): cars near it drive with full physics.
  Ref<GameObject> player;
  /// The camera: cars it may see within `visiblePhysicsRadius` use full physics too.
  Ref<GameObject> viewer;
  float viewHalfAngle = 50.0f;  // degrees, a little more than the camera's half field of view
  float physicsRadius = 50.0f;  // metres
  float visiblePhysicsRadius = 85.0f;  // metres
  /// Objects that are not traffic cars but must be kept distance to (the player's vehicles).
  std::vector<Ref<GameObject>> obstacles;
  /// The player's vehicle: cars queueing behind it (or behind an obstacle
  /// riding in it) stop `keepBackGap` metres further back, so they wait
  /// behind the follow camera, not under it.
  Ref<GameObject> keepBackFrom;
  float keepBackGap = 0;
  /// People walking where cars drive (kept up to date by the scene); cars stop for them too.
  std::vector<Ref<GameObject>> walkers;

  int AddLane(TrafficLane lane);
  /// A turn path from the last point of `from` to the first of `to`, curved
  /// through the corner; returns the connector index in `from`.
  int Connect(int from, int to, int junction = -1);
  /// Fills every connector's conflict list: turns of the same junction from
  /// another lane whose paths cross or that end in the same lane.
  void BuildConflicts();
  TrafficConnector* Connector(int id);

  /// The road lane point nearest to `p` whose lane runs within 60° of `forward`
  /// (any direction when `forward` is zero). False when there are no road lanes.
  bool NearestRoadPoint(const Vector3& p, const Vector3& forward, int& lane, int& segment) const;

  // --- cars -------------------------------------------------------------------
  const std::vector<TrafficCarAI*>& cars() const { return cars_; }
  void Register(TrafficCarAI* car);
  void Unregister(TrafficCarAI* car);
  /// Cars currently on the road (registered and active).
  int CarCount() const { return int(cars_.size()); }

  /// Whether a car at `p` may be seen by the viewer (within the view cone and `radius`).
  bool InView(const Vector3& p, float radius) const;
  /// Distance from `p` to the player (infinite without one).
  float PlayerDistance(const Vector3& p) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<TrafficCarAI*> cars_;
};

}  // namespace ronda
