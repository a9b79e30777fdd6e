#pragma once
// Where a traffic car is in the lane graph and where it goes next: the lane
// (or the turn path of that lane) it drives on, the segment and the metres
// along it, and the turn it takes at the lane's end (drawn at random when it
// enters a lane, U-turns only where nothing else leads on).
//
// One of the three kit components of a traffic car (with TrafficCarAI and
// TrafficCarDriver). While disabled the car is free to be moved by others;
// when enabled again it finds its place on the nearest lane that runs its way.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class TrafficManager;
struct TrafficPoint;
struct TrafficConnector;

class TrafficNavigation : public Component {
 public:
  int lane = -1;
  int connector = -1;  // >= 0: on that turn path of `lane`
  int segment = 0;
  float along = 0;         // metres along the segment
  int nextConnector = -1;  // the turn taken at the end of `lane` (-1: a dead end)
  /// The turn this car has claimed at a junction (connector id), -1 none.
  int claimed = -1;

  TrafficManager* manager() const;
  /// Puts the navigation at the start of a lane segment (does not move the car).
  void PlaceOn(int lane, int segment, float along = 0);
  /// Re-finds the place from the car's position and heading.
  bool Snap();
  /// Follows the car's position: moves on while it has passed the segment's end.
  void Track(const Vector3& position);
  /// Moves the place on by `metres` along the path (kinematic driving).
  void Advance(float metres);
  /// The point `distance` metres ahead on the path (through the chosen turn).
  Vector3 PointAhead(float distance, Vector3* tangent = nullptr) const;
  /// The current place on the path.
  Vector3 Position() const { return PointAhead(0); }
  /// Visits the path points ahead with their distance from the place, nearest
  /// first, until `fn` returns false or `maxDistance` is passed. `laneEnd` is
  /// set for the last point of a lane (its stop point).
  void ForEachAhead(
      float maxDistance,
      const std::function<bool(TrafficPoint& p, float distance, bool laneEnd)>& fn) const;
  /// Metres to the end of the current lane (0 on a turn path).
  float DistanceToLaneEnd() const;
  bool OnTurn() const { return connector >= 0; }
  /// Releases the claimed turn, if any.
  void ReleaseClaim();
  void Claim(int connectorId);

  uint32_t seed = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const std::vector<TrafficPoint>* Current() const;
  const std::vector<TrafficPoint>* Next(int& nextLane) const;
  void EnterNext();
  void ChooseTurn();
  float SegmentLength() const;
  uint32_t Draw();
};

}  // namespace ronda
