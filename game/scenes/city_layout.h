#pragma once
// The city's layout as read from its data file ("Datas/CityLayout"): nodes
// (junctions and road ends), two-way roads between them, buildings, parks,
// props and the placements of the career missions. Plain data; the scene
// builders make the streets, the lane graph and the missions from it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ronda {

struct CityNode {
  std::string name;
  Vector3 position{0, 0, 0};
  bool signal = false;  // a signalled junction
  bool end = false;     // a dead end (cars turn round)
};

struct CityRoad {
  int a = -1, b = -1;  // node indices
  /// Both lanes run from a to b (the left one "RoadLeft", the right one "RoadRight").
  bool oneWay = false;
};

struct CityBuilding {
  std::string name;
  Vector3 position{0, 0, 0};  // base centre
  Vector3 size{1, 1, 1};
  std::string facade;
};

struct CityPark {
  std::string name;
  Vector3 position{0, 0, 0};
  Vector2 size{1, 1};
  std::vector<Vector3> trees;  // x, scale, z
};

/// A pose on the ground: x, z and a heading in degrees (0 = north, 90 = east).
struct CityPose {
  Vector3 position{0, 0, 0};
  float yaw = 0;
};

/// One career mission's placement.
struct CityMission {
  std::string trigger;  // "TriggerTraffic", ...
  CityPose pose;
  float timer = 60;
  int target = 1;
  // Traffic control: the junction whose lights the mission takes over, and
  // the officer's control spot there.
  std::string junction;
  CityPose controlSpot;
  // Raid: where the stopped car is put, where the officer checks it, where its driver stands.
  CityPose movePos, raidPos, driverPos;
  // Raid: the lane point the officer watches from the check place.
  CityPose lookAt;
  // Escort: the route's waypoints, the escorted cars, the end-of-escort volume.
  std::vector<Vector3> route;
  struct Follower {
    CityPose pose;
    bool bus = false;
    int vehicleId = 2;
  };
  std::vector<Follower> followers;
  CityPose endPos;
};

struct CityLayout {
  float roadWidth = 10;
  float laneOffset = 2.5f;       // lane centre from the road's centre line
  float stopSetback = 10.5f;     // stop line from a junction's centre
  float crossingSetback = 7.5f;  // zebra crossing centre from a junction's centre
  float crossingWidth = 3;
  float speedKmh = 40;
  float pavementHeight = 0.15f;
  float extent = 105;
  float ground = 500;
  float sidewalkInset = 1.6f;  // sidewalk lane from a block's edge
  float greenTime = 20, yellowTime = 5, redTime = 25;
  std::vector<CityNode> nodes;
  std::vector<CityRoad> roads;
  std::vector<CityBuilding> buildings;
  std::vector<CityPark> parks;
  std::vector<CityPose> streetLamps;
  std::vector<Vector3> trees;  // x, scale, z
  std::vector<CityMission> missions;

  /// Reads the layout from a JSON text; false (with the reason) when it is
  /// malformed or names a node it does not have.
  bool Parse(const std::string& json, std::string* error = nullptr);
  int NodeIndex(const std::string& name) const;
  const CityMission* Mission(const std::string& trigger) const;
  /// Road centre-line coordinates of the grid (distinct x of north-south roads, z of east-west
  /// ones).
  std::vector<float> LinesX() const;
  std::vector<float> LinesZ() const;
};

/// The shipped layout, read once from "Datas/CityLayout" (empty when missing).
const CityLayout& ShippedCityLayout();

}  // namespace ronda
