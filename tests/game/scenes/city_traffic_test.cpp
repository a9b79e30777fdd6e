// The city built from its layout file: the lane graph, the lights of every
// signalled junction, the pull-over markers, the traffic and the content of
// the traffic-control, raid and escort missions.
#include "game/scenes/city_traffic.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/world_kit.h"
#include "game/ui/ui_localization.h"
#include "game/world/city_traffic_spawner.h"
#include "game/world/traffic_counter.h"
#include "game/world/ts_traffic_light.h"
#include "game/world/ts_traffic_light_group_manager.h"
#include "tests/game/support/mission_rig.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Feeds small inline layouts to the parser, then checks the city built from the shipped one:
// lanes, lights, markers, traffic and mission objects. TrafficCity starts a mission rig in a given
// game mode and runs a few frames before each test; RaidCity and EscortCity change only the mode.
// Several expected counts are computed from ShippedCityLayout(), so they follow the layout data.
// The built lanes are reached through the static TrafficManager::Instance, which the one test that
// builds its traffic by hand resets at its end.
TEST(CityLayout, RefusesLayoutsThatNameWhatTheyDoNotHave) {
  struct Case {
    const char* json;
    const char* why;  // part of the reason, empty when it parses
  };
  // A and B share x = 0, so a road between them runs along an axis. C at (30, 30) differs from A
  // in both x and z, which makes A to C the diagonal that must be refused.
  const char* nodes =
      R"("nodes": [{"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 0, "z": 50}, {"name": "C", "x": 30, "z": 30}])";
  for (Case c :
       {Case{"[1, 2]", "not a JSON object"}, Case{"{\"nodes\": [{\"x\": 1}]}", "without a name"},
        Case{"{", "not a JSON object"}}) {
    CityLayout l;
    std::string why;
    EXPECT_FALSE(l.Parse(c.json, &why)) << c.json;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  struct Road {
    const char* roads;
    const char* why;
  };
  for (Road r :
       {Road{R"([["A", "B"]])", ""}, Road{R"([{"from": "A", "to": "B", "oneWay": true}])", ""},
        Road{R"([["A", "Z"]])", "unknown node"}, Road{R"([["A", "C"]])", "not along an axis"},
        Road{R"([["A", "A"]])", "unknown node"}, Road{R"([["A"]])", "not a node pair"}}) {
    CityLayout l;
    std::string why;
    std::string text = std::string("{") + nodes + ", \"roads\": " + r.roads + "}";
    bool ok = l.Parse(text, &why);
    // An empty reason marks a road that must parse, so the result has to equal that emptiness: A
    // to B succeeds, A to C fails with "not along an axis". A road from a node to itself is
    // reported with the same "unknown node" text as a name that does not exist.
    EXPECT_EQ(ok, std::string(r.why).empty()) << r.roads << ": " << why;
    if (!ok) {
      EXPECT_NE(why.find(r.why), std::string::npos) << why;
    }
  }
  CityLayout l;
  std::string why;
  // Junction "Q" is not among the nodes A, B and C, so the mission's reference is what makes this
  // layout fail.
  EXPECT_FALSE(l.Parse(
      std::string("{") + nodes +
          R"(, "missions": [{"trigger": "TriggerTraffic", "pose": [0, 0], "junction": "Q"}]})",
      &why));
  EXPECT_NE(why.find("unknown junction"), std::string::npos);
}

TEST(CityLayout, TheShippedCityHasTwoWayStreetsAndSignalledJunctions) {
  TestWorld tw;  // the resources are read through the current world
  const CityLayout& city = ShippedCityLayout();
  int signalled = 0;
  for (const auto& n : city.nodes) signalled += n.signal ? 1 : 0;
  // This and the road count are lower bounds, so the city can grow without breaking the test.
  EXPECT_GE(signalled, 4);
  EXPECT_GE(city.roads.size(), 12u);
  EXPECT_FALSE(city.buildings.empty());
  EXPECT_FALSE(city.parks.empty());
  for (const char* t :
       {"TriggerTraffic", "TriggerRaid", "TriggerEscort", "TriggerChase", "TriggerCriminal"})
    EXPECT_NE(city.Mission(t), nullptr) << t;
  const CityMission* escort = city.Mission("TriggerEscort");
  ASSERT_NE(escort, nullptr);
  EXPECT_GE(escort->route.size(), 2u);
  EXPECT_EQ(int(escort->followers.size()), escort->target);
}

class TrafficCity : public ::testing::Test {
 protected:
  // The frames let the scene's objects start before a test body reads them. tm() dereferences the
  // static instance unchecked, so it is usable only once the city is built.
  explicit TrafficCity(int mode = GameModes::Traffic) : rig(mode) { rig.Frames(3); }
  MissionRig rig;
  TrafficManager& tm() { return *TrafficManager::Instance; }
};

TEST_F(TrafficCity, LanesRunBothWaysWithTurnsSidewalksAndCrossings) {
  std::map<LaneKind, int> kinds;
  for (const auto& lane : tm().lanes) kinds[lane.kind] += 1;
  const CityLayout& city = ShippedCityLayout();
  // Each road in the layout gives two lanes, so 12 roads would give 24.
  EXPECT_EQ(kinds[LaneKind::Road], int(city.roads.size()) * 2);
  EXPECT_GT(kinds[LaneKind::Sidewalk], 0);
  EXPECT_EQ(kinds[LaneKind::Crossing], 4 * 4 * 2);  // both ways over every arm of four junctions
  // Every road lane leads on somewhere (a turn at a junction, a U-turn at a road end).
  for (const auto& lane : tm().lanes)
    if (lane.kind == LaneKind::Road) {
      EXPECT_FALSE(lane.connectors.empty()) << lane.name;
    }
}

TEST_F(TrafficCity, EverySignalledJunctionHasTwoLightsHoldingItsStopLines) {
  auto groups = rig.world().FindObjectsOfType<TSTrafficLightGroupManager>();
  EXPECT_GE(groups.size(), 4u);
  for (auto* g : groups) {
    ASSERT_EQ(g->lights.size(), 2u) << g->gameObject().name();
    std::set<int> lanes;
    for (auto& l : g->lights) {
      EXPECT_TRUE(l->weHaveManager);
      EXPECT_EQ(l->lights.size(), 4u);  // green, yellow, red and the manual lamp
      for (const auto& p : l->pointsNormalLight) {
        // A connector of -1 means the point belongs to the lane itself; the next line then looks
        // it up in the lane's own points and expects the last one.
        EXPECT_EQ(p.connector, -1);
        EXPECT_EQ(p.point, int(tm().lanes[size_t(p.lane)].points.size()) - 1);  // the stop line
        // The link must hold in both directions: the light lists the lane, and the lane points
        // back to that same light.
        EXPECT_EQ(tm().lanes[size_t(p.lane)].trafficLight.get(), l.get());
        lanes.insert(p.lane);
      }
    }
    // The set gathers distinct lanes over both lights, so a lane listed twice counts once. Three
    // is enough for a junction with only three approaches.
    EXPECT_GE(lanes.size(), 3u) << g->gameObject().name();
  }
  // The two lights of a junction never release together.
  rig.tw.Run(12);
  for (auto* g : groups) {
    // A nonzero reservation on the light's first stop point means its lane is held. front() needs
    // a non-empty list, so each light must have at least one point.
    auto held = [&](TSTrafficLight* l) {
      const auto& p = l->pointsNormalLight.front();
      return tm().lanes[size_t(p.lane)].points[size_t(p.point)].reservationID != 0;
    };
    // Comparing the two flags for inequality demands exactly one held light; both released fails,
    // and so does both held.
    EXPECT_NE(held(g->lights[0].get()), held(g->lights[1].get())) << g->gameObject().name();
  }
}

TEST_F(TrafficCity, PullOverMarkersLieOnTheLanesAndInTheJunctions) {
  size_t left = rig.world().FindGameObjectsWithTag("RoadLeft").size();
  size_t right = rig.world().FindGameObjectsWithTag("RoadRight").size();
  // Only the sum is fixed at two markers per road. The split depends on the road: a one-way road
  // has one of each tag, while a two-way road has a left marker on both of its lanes.
  EXPECT_EQ(left + right, ShippedCityLayout().roads.size() * 2);
  EXPECT_FALSE(rig.world().FindGameObjectsWithTag("RoadMiddle").empty());
  for (GameObject* m : rig.world().FindGameObjectsWithTag("RoadLeft")) {
    auto* box = m->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
  }
}

TEST_F(TrafficCity, TrafficDrivesWithRealVehicleKindsAndTheMissionSetsItsAmount) {
  rig.tw.Run(2);
  EXPECT_GE(tm().CarCount(), 10);
  std::set<int> kinds;
  for (TrafficCarAI* car : tm().cars()) {
    kinds.insert(car->vehicleId);
    GameObject& root = car->gameObject();
    EXPECT_TRUE(root.CompareTag("TrafficCar"));
    // The look ray finds the hull two levels down.
    Transform* hull = root.transform().Find("Body/Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->gameObject().CompareTag("TrafficCar"));
  }
  // The set holds distinct vehicle ids, so many cars of one kind still count once.
  EXPECT_GE(kinds.size(), 3u);
  // The game manager holds the spawner through a more general type, and the cast both proves it is
  // the city's own and gives access to its amount and distance.
  auto* spawner = dynamic_cast<CityTrafficSpawner*>(rig.gm().trafficSpawner.get());
  ASSERT_NE(spawner, nullptr);
  rig.EnterTrigger();
  rig.StartMission();
  EXPECT_EQ(spawner->amount, 50);  // a traffic-control mission asks the full traffic
  EXPECT_EQ(spawner->maxDistance, 115.0f);
}

TEST_F(TrafficCity, TheTrafficMissionTakesOverItsJunctionWithCountersAtTheExits) {
  TriggerMission& tm = rig.trigger();
  // The id is used as an index on the next line. The cast to size_t turns a negative id into a
  // huge number, so this one comparison rejects both ends of the range.
  ASSERT_LT(size_t(tm.missionID), rig.gm().trafficList.size());
  auto& lights = rig.gm().trafficList[size_t(tm.missionID)].trafficLights;
  EXPECT_EQ(lights.size(), 2u);
  rig.EnterTrigger();
  rig.StartMission();
  rig.Frames(2);
  // The lights were looked up before the mission began; starting it must switch these same objects
  // to manual.
  for (auto& l : lights) EXPECT_TRUE(dynamic_cast<TSTrafficLight*>(l.get())->IsManual());
  auto counters = tm.container->GetComponentsInChildren<TrafficCounter>();
  EXPECT_EQ(counters.size(), 4u);  // one per arm of the four-way junction
}

// A one-way road: both lanes run its way, the right one marked "RoadRight".
TEST(CityTrafficBuild, AOneWayRoadHasTwoLanesItsWayAndARightLaneMarker) {
  TestWorld tw;
  CityLayout city;
  // A to B is one-way and B to C is a plain pair, which runs both ways, so one layout covers both
  // kinds of road.
  ASSERT_TRUE(city.Parse(
      R"({"nodes": [{"name": "A", "x": 0, "z": 0, "end": true}, {"name": "B", "x": 0, "z": 60},
                                      {"name": "C", "x": 0, "z": 120, "end": true}],
                           "roads": [{"from": "A", "to": "B", "oneWay": true}, ["B", "C"]]})"));
  WorldKit k(tw.world);
  CityTraffic traffic = BuildCityTraffic(k, city);
  tw.Frames(1);
  ASSERT_NE(traffic.manager, nullptr);
  int north = 0, south = 0;
  for (const auto& lane : traffic.manager->lanes) {
    if (lane.kind != LaneKind::Road) continue;
    // Nodes A, B and C lie at z = 0, 60 and 120, so a lane that ends at a higher z than it starts
    // runs from A towards C.
    bool up = lane.points.back().position.z > lane.points.front().position.z;
    (up ? north : south) += 1;
  }
  EXPECT_EQ(north, 3);  // both of the one-way road, one of the other
  EXPECT_EQ(south, 1);
  EXPECT_EQ(tw.world.FindGameObjectsWithTag("RoadRight").size(), 1u);
  // One left marker comes from the one-way road and two from the two-way road; with the single
  // right marker that makes four, two per road.
  EXPECT_EQ(tw.world.FindGameObjectsWithTag("RoadLeft").size(), 3u);
  // The static pointer would otherwise outlive this test's world and be seen by the next test.
  TrafficManager::Instance = nullptr;
}

class RaidCity : public TrafficCity {
 protected:
  RaidCity() : TrafficCity(GameModes::Raid) {}
};

TEST_F(RaidCity, TheStoppedCarsDriverStandsWhereTheOfficerLooks) {
  TriggerMission& tm = rig.trigger();
  ASSERT_TRUE(tm.driver);
  EXPECT_EQ(tm.driver->drivers.size(), 6u);
  // A ray can only hit a model that has a collider, and the tag is what tells the driver apart
  // from other things hit, so every model needs both.
  for (auto& model : tm.driver->drivers) {
    EXPECT_TRUE(model->CompareTag("TrafficPeopleAsk"));
    EXPECT_NE(model->GetComponent<Collider>(), nullptr);
  }
  // The check place faces the driver within the look ray's 5 m.
  Vector3 from = tm.raidPos->transform().position();
  Vector3 to = tm.driver->transform().position();
  EXPECT_LT(Vec3::Distance(from, to), 5.0f);
  // For unit vectors the dot product is the cosine of the angle between them, so 0.95 allows about
  // 18 degrees off the straight line to the driver.
  EXPECT_GT(glm::dot(tm.raidPos->transform().forward(), Vec3::Normalized(to - from)), 0.95f);
}

// The raid's buttons carry their captions (a button made without a caption
// had nothing for its text key to fill).
TEST_F(RaidCity, TheRaidButtonsShowTheirCaptions) {
  struct Case {
    const char* name;
    const char* key;
  };
  for (Case c : {Case{"CheckVehicle", "CHECK_VEHICLE"}, Case{"Ask0", "CHECK_SIM"},
                 Case{"Pass", "VERDICT_PASS"}, Case{"Violation", "VERDICT_VIOLATION"},
                 Case{"Clear", "CLEAR_VEHICLE"}}) {
    // Inactive objects are included, so the captions can be checked without opening the raid panel
    // first.
    GameObject* button = rig.world().Find(c.name, true);
    ASSERT_NE(button, nullptr) << c.name;
    auto* loc = button->GetComponentInChildren<UILocalization>(true);
    ASSERT_NE(loc, nullptr) << c.name;
    EXPECT_EQ(loc->key, c.key);
    EXPECT_TRUE(loc->textField) << c.name;
  }
}

class EscortCity : public TrafficCity {
 protected:
  EscortCity() : TrafficCity(GameModes::Escort) {}
};

TEST_F(EscortCity, TheEscortBringsItsFollowersRouteAndEndVolume) {
  TriggerMission& tm = rig.trigger();
  // The list must hold one entry per mission vehicle, or the two would go out of step when indexed
  // together.
  EXPECT_EQ(int(tm.carAIDistances.size()), tm.missionVehicle);
  EXPECT_NE(tm.container->transform().Find("EscortEnd"), nullptr);
  EXPECT_NE(tm.container->transform().Find("EscortPath"), nullptr);
  EXPECT_NE(tm.container->transform().Find("Checkpoint0"), nullptr);
}

}  // namespace
}  // namespace ronda
