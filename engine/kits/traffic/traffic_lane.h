#pragma once
// The lane graph of the traffic kit: lanes are polylines of points on the
// ground, driven from the first point to the last; connectors are the turn
// paths from a lane's last point into another lane. Points carry a
// reservation: a car stops in front of a point whose reservation id is set
// and is not its own. Lanes carry a light slot, the traffic light that
// controls their stop point (written by the game's traffic lights).
//
// Plain data owned by TrafficManager; indices stay valid for the manager's
// lifetime (lanes are only added while the city is built).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

/// What walks or drives on a lane.
/// A Circuit lane is driven only by the cars placed on it (a chase route over
/// the roads): cars are never spawned onto it nor snapped to it.
enum class LaneKind { Road, Sidewalk, Crossing, Circuit };

struct TrafficPoint {
  Vector3 position{0, 0, 0};
  /// 0 = free; otherwise who holds it (a light's id, a car's id).
  int reservationID = 0;
  /// The car that reserved the point, if a car did.
  Ref<Component> carwhoReserved;
};

struct TrafficConnector {
  int nextLane = -1;                 // lane this turn path leads into
  std::vector<TrafficPoint> points;  // from the lane's end to the next lane's start
  bool isReservedByTrafficLight = false;
  float remainingGreenLightTime = -1;  // seconds; -1 = not timed
  int junction = -1;                   // junction the turn crosses (-1 none)
  /// Connectors (as lane * kConnectorStride + index) a car on this one must yield to.
  std::vector<int> conflicts;
  int occupants = 0;  // cars that committed to this turn and are still on it
};

struct TrafficLane {
  std::string name;
  LaneKind kind = LaneKind::Road;
  std::vector<TrafficPoint> points;  // in driving (walking) order
  std::vector<TrafficConnector> connectors;
  float speedKmh = 40.0f;
  /// The traffic light written into this lane's slot (none when uncontrolled).
  Ref<Component> trafficLight;
  int junctionAtEnd = -1;  // junction the lane runs into (-1 none)

  float Length() const;
};

/// Connector ids pack lane and connector index into one int.
inline constexpr int kConnectorStride = 64;
inline int ConnectorId(int lane, int connector) { return lane * kConnectorStride + connector; }

/// Distance along a polyline and the point there (clamped to its ends).
Vector3 PointAlong(const std::vector<TrafficPoint>& pts, float distance,
                   Vector3* tangent = nullptr);
float PolylineLength(const std::vector<TrafficPoint>& pts);

}  // namespace ronda
