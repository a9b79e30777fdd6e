#pragma once
// The pedestrian network of a street grid: a walking loop round every block,
// 2 m in from its kerb, and a crossing over each road beside every junction,
// stepping down from the pavement to the road and up again.
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

class PedestrianNetwork;
struct TrafficLane;

struct SidewalkGrid {
  struct Span {
    float a, b;  // from, to (a < b)
  };
  /// Block edges along x and along z, in ascending order; roads lie between them.
  std::vector<Span> xs, zs;
  float pavementHeight = 0.16f;  // walking surface on the blocks
  float roadHeight = 0.02f;
  float inset = 2.0f;     // walking line from the kerb
  float spacing = 15.0f;  // longest link along a block side
};

/// Where a crossing lies and which way it runs.
struct CrossingInfo {
  Vector3 center{0, 0, 0};
  bool alongX = false;  // walkers go along x (they cross a road that runs along z)
  int lane = -1;        // the lane graph's crossing lane it was made from, if any
};

struct Sidewalks {
  std::shared_ptr<PedestrianNetwork> network;
  std::vector<CrossingInfo> crossings;  // by crossing id
};

Sidewalks BuildSidewalks(const SidewalkGrid& grid);

/// The network of a lane graph's sidewalk loops and crossings: each crossing's
/// ends are joined to the nearest sidewalk (a point is put in there), and the
/// walk steps off the kerb onto the road (`roadHeight`) `kerbReach` metres out
/// from each end. Empty (no network) when the lanes hold no sidewalks.
Sidewalks SidewalksFromLanes(const std::vector<TrafficLane>& lanes, float roadHeight,
                             float kerbReach);

}  // namespace ronda
