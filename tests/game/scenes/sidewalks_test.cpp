// The pedestrian network made from the lane graph's sidewalks and crossings.
#include "game/scenes/sidewalks.h"

#include <gtest/gtest.h>

#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/traffic_lane.h"

namespace ronda {
namespace {

TrafficLane Lane(LaneKind kind, std::vector<Vector3> pts) {
  TrafficLane l;
  l.kind = kind;
  for (const Vector3& p : pts) {
    TrafficPoint tp;
    tp.position = p;
    l.points.push_back(tp);
  }
  return l;
}

TEST(Sidewalks, LoopsAndCrossingsOfTheLaneGraphJoinUp) {
  const float y = 0.15f;
  std::vector<TrafficLane> lanes;
  // Two blocks either side of a road along z (x from -5 to 5), walks 1.6 m in.
  lanes.push_back(
      Lane(LaneKind::Sidewalk,
           {{-30, y, -20}, {-6.6f, y, -20}, {-6.6f, y, 20}, {-30, y, 20}, {-30, y, -20}}));
  lanes.push_back(Lane(LaneKind::Sidewalk,
                       {{6.6f, y, -20}, {30, y, -20}, {30, y, 20}, {6.6f, y, 20}, {6.6f, y, -20}}));
  lanes.push_back(Lane(LaneKind::Road, {{2.5f, 0, -20}, {2.5f, 0, 20}}));
  // One crossing, as the lane graph has it: a lane each way.
  lanes.push_back(Lane(LaneKind::Crossing, {{-6.6f, y, 7.5f}, {0, y, 7.5f}, {6.6f, y, 7.5f}}));
  lanes.push_back(Lane(LaneKind::Crossing, {{6.6f, y, 7.5f}, {0, y, 7.5f}, {-6.6f, y, 7.5f}}));

  Sidewalks s = SidewalksFromLanes(lanes, 0.02f, 1.9f);
  ASSERT_TRUE(s.network);
  const PedestrianNetwork& net = *s.network;
  ASSERT_EQ(s.crossings.size(), 1u);
  EXPECT_EQ(s.crossings[0].lane, 3);
  EXPECT_TRUE(s.crossings[0].alongX);
  // 4 + 4 loop links, each loop split once where the crossing meets it, and
  // the crossing's three links (kerb, road, kerb).
  int pavement = 0, crossing = 0;
  for (int i = 0; i < net.linkCount(); ++i) (net.link(i).crossing < 0 ? pavement : crossing)++;
  EXPECT_EQ(pavement, 10);
  EXPECT_EQ(crossing, 3);
  // The road part lies on the road surface, its ends on the kerbs.
  for (int i = 0; i < net.linkCount(); ++i) {
    const auto& k = net.link(i);
    if (k.crossing < 0) continue;
    float ya = net.node(k.a).position.y, yb = net.node(k.b).position.y;
    EXPECT_TRUE((ya == 0.02f || ya == y) && (yb == 0.02f || yb == y));
  }
  // Every point can be reached from every other.
  std::vector<bool> seen(size_t(net.nodeCount()), false);
  std::vector<int> todo{0};
  seen[0] = true;
  while (!todo.empty()) {
    int n = todo.back();
    todo.pop_back();
    for (int l : net.node(n).links) {
      int o = net.Other(l, n);
      if (!seen[size_t(o)]) {
        seen[size_t(o)] = true;
        todo.push_back(o);
      }
    }
  }
  for (bool b : seen) EXPECT_TRUE(b);

  // No sidewalks: no network (the city falls back to its grid).
  std::vector<TrafficLane> roads{lanes[2]};
  EXPECT_FALSE(SidewalksFromLanes(roads, 0.02f, 1.9f).network);
}

}  // namespace
}  // namespace ronda
