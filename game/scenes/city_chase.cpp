/*
 * Builds a chase from JSON in a fixed order: circuits become lanes of the shared TrafficManager,
 * conflicts are built over the finished graph, and then each usable car entry becomes a kit car
 * placed on one of those lanes. A circuit is a closed loop with one lane per side that is long
 * enough. Its turns borrow the junctions of nearby road lanes, so the road lanes must be in the
 * manager beforehand to be found. The returned ChaseManager holds the circuits and the cars, and
 * each car's circuit number indexes waypointCircuits.
 */
#include "game/scenes/city_chase.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_car_ai.h"
#include "engine/kits/traffic/traffic_car_driver.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/kits/traffic/traffic_navigation.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/car_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/duty/car_busted_bar.h"
#include "game/duty/chase_manager.h"
#include "game/duty/fleeing_car_ai.h"

namespace ronda {

namespace {

constexpr float kCornerGap = 8.0f;  // lanes stop short of a corner; the turn path takes it
constexpr float kPointSpacing = 10.0f;

// Creating a manager is the last resort: the chase has to share the lane graph of the ordinary
// traffic, or its cars would know nothing of the road junctions.
TrafficManager* Manager(World& world) {
  if (TrafficManager::Instance) return TrafficManager::Instance;
  if (auto* tm = world.FindObjectOfType<TrafficManager>(true)) return tm;
  return world.CreateGameObject("Traffic")->AddComponent<TrafficManager>();
}

// The junction of the road lanes whose turns start nearest to `p` (within
// 15 m), or -1.
int JunctionNear(const TrafficManager& tm, const Vector3& p) {
  int best = -1;
  float bestD = 15.0f;
  for (const TrafficLane& lane : tm.lanes) {
    // Circuit lanes go into the same tm.lanes, so this check keeps the connectors of circuits
    // built earlier out of the search.
    if (lane.kind != LaneKind::Road) continue;
    for (const TrafficConnector& c : lane.connectors)
      if (c.junction >= 0 && !c.points.empty()) {
        float d = Vec3::Distance(c.points.front().position, p);
        if (d < bestD) {
          bestD = d;
          best = c.junction;
        }
      }
  }
  return best;
}

WaypointCircuit BuildCircuit(TrafficManager& tm, const nlohmann::json& c, int index) {
  WaypointCircuit out;
  std::vector<Vector3> corners;
  for (const auto& xz : c.value("corners", nlohmann::json::array()))
    corners.push_back({xz.at(0).get<float>(), 0.0f, xz.at(1).get<float>()});
  const float speed = c.value("speedKmh", 70.0f);
  const size_t n = corners.size();
  // Too few corners give an empty circuit. The caller still stores it, so the circuit numbers in
  // the JSON stay in step with the vector, and cars that name it are skipped.
  if (n < 3) return out;
  for (size_t i = 0; i < n; ++i) {
    Vector3 a = corners[i], b = corners[(i + 1) % n];
    float len = Vec3::Distance(a, b);
    // A side shorter than 17 units gets no lane, since the two gaps would leave less than 1 unit
    // of it. The lanes before and after it are then connected directly.
    if (len < 2 * kCornerGap + 1) continue;
    Vector3 dir = (b - a) / len;
    TrafficLane lane;
    lane.name = "ChaseCircuit" + std::to_string(index) + "_" + std::to_string(i);
    lane.kind = LaneKind::Circuit;
    lane.speedKmh = speed;
    float run = len - 2 * kCornerGap;
    // Rounding down keeps points at least kPointSpacing apart once the run is that long. A side of
    // 100 leaves a run of 84, so 8 steps of 10.5 and 9 points, from 8 to 92 along the side.
    int steps = std::max(1, int(run / kPointSpacing));
    for (int s = 0; s <= steps; ++s) {
      TrafficPoint p;
      p.position = a + dir * (kCornerGap + run * float(s) / float(steps));
      lane.points.push_back(p);
    }
    out.lanes.push_back(tm.AddLane(std::move(lane)));
  }
  // Each corner turns through a junction of the road graph: take part in its
  // turn claims, so fleeing cars wait for crossing traffic instead of ramming it.
  for (size_t i = 0; i < out.lanes.size(); ++i) {
    // The modulo closes the loop by joining the last lane to the first. This needs a second pass,
    // because a lane can be connected only once its successor has an index.
    int from = out.lanes[i], to = out.lanes[(i + 1) % out.lanes.size()];
    tm.Connect(from, to, JunctionNear(tm, tm.lanes[size_t(from)].points.back().position));
  }
  return out;
}

std::shared_ptr<Material> Paint(const Color& c, float gloss) {
  auto m = Material::Create("Standard");
  m->SetColor(Material::kColor, c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* BuildFleeingCar(World& world, Transform* parent, int index, const Color& color) {
  CarBody body;
  GameObject* car = BuildKitCar(world, body, "FleeingCar" + std::to_string(index));
  car->transform().SetParent(parent);
  // The mesh is built on the first call and shared by all fleeing cars; only the materials are
  // made per car.
  static std::shared_ptr<Mesh> shell = BuildCarBody();
  GameObject* look = world.CreateGameObject("Body", &car->transform());
  look->transform().SetLocalPosition(
      Vec3::zero);  // the body sits on the ground line, like the root
  auto* r = look->AddComponent<MeshRenderer>();
  r->SetMesh(shell);
  r->SetSharedMaterials({Paint(color, 0.6f), Paint(Color(0.08f, 0.1f, 0.14f), 0.9f)});
  // The seed differs from car to car but is the same on each run: 101, 102 and so on.
  car->AddComponent<TrafficNavigation>()->seed = uint32_t(101 + index);
  car->AddComponent<TrafficCarAI>();
  car->AddComponent<TrafficCarDriver>();
  car->AddComponent<FleeingCarAI>();
  return car;
}

}  // namespace

ChaseManager* BuildCityChase(World& world, const nlohmann::json& chase, GameObject* player,
                             GameObject* viewer) {
  TrafficManager* tm = Manager(world);
  // Fleeing cars near the player drive with full physics.
  if (!tm->player) tm->player = player;
  if (!tm->viewer) tm->viewer = viewer;
  GameObject* root = world.CreateGameObject("ChaseManager");
  auto* cm = root->AddComponent<ChaseManager>();
  int index = 0;
  for (const auto& c : chase.value("circuits", nlohmann::json::array()))
    cm->waypointCircuits.push_back(BuildCircuit(*tm, c, index++));

  // Comes after the loop so that it works on the complete graph, with the lanes and turns of all
  // circuits in it.
  tm->BuildConflicts();

  const auto range = chase.value("range", std::vector<float>{7, 4, 14});
  index = 0;
  for (const auto& entry : chase.value("cars", nlohmann::json::array())) {
    int circuit = entry.value("circuit", 0);
    // Entries with an unknown or empty circuit are dropped before anything is created. The lanes
    // check also keeps the upper bound of the clamp below from falling under zero.
    if (circuit < 0 || circuit >= int(cm->waypointCircuits.size()) ||
        cm->waypointCircuits[size_t(circuit)].lanes.empty())
      continue;
    Color color = Color::White();
    Color::TryParseHtml(entry.value("color", std::string("#FFFFFF")), color);
    GameObject* car = BuildFleeingCar(world, &root->transform(), index, color);
    auto* style = car->GetComponent<FleeingCarAI>();
    // The range check above guarantees that this circuits entry exists, which operator[] on a
    // const json relies on. The default of 70 matches the one in BuildCircuit, so a car and its
    // lanes agree on the speed.
    style->topSpeedKmh = chase["circuits"][size_t(circuit)].value("speedKmh", 70.0f);

    // The busting range: a trigger volume around the car.
    GameObject* volume = world.CreateGameObject("BustingRange", &car->transform());
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // A list with fewer than three numbers leaves the collider at its own default size.
    if (range.size() >= 3) box->SetSize({range[0], range[1], range[2]});
    volume->SetLayer(2);  // rays pass through it
    auto* bar = car->AddComponent<CarBustedBar>();
    bar->carAIControl = style;
    bar->maxBar = chase.value("maxBar", 100);
    bar->minBar = chase.value("minBar", 0);
    bar->incSpeed = chase.value("incSpeed", 25);
    bar->decSpeed = chase.value("decSpeed", 10);
    bar->defTimer = bar->randomTimer = chase.value("defTimer", 3.0f);

    // On its circuit's start lane, facing along it.
    const WaypointCircuit& wc = cm->waypointCircuits[size_t(circuit)];
    // The start number counts the lanes that were built, not the corners, and is clamped: with 4
    // lanes, 9 becomes 3 and -2 becomes 0.
    int lane = wc.lanes[size_t(std::clamp(entry.value("start", 0), 0, int(wc.lanes.size()) - 1))];
    auto* nav = car->GetComponent<TrafficNavigation>();
    nav->PlaceOn(lane, 0, 0);
    // Advance moves on from where PlaceOn put the car, so the pose must be read after both calls.
    nav->Advance(entry.value("along", 0.0f));
    Vector3 tangent;
    Vector3 p = nav->PointAhead(0, &tangent);
    car->transform().SetPositionAndRotation(p + Vector3(0, 0.3f, 0), Quat::LookRotation(tangent));
    // Stores the lane index in the manager, already resolved, rather than the start number from
    // the JSON.
    cm->fleeingCars.push_back({car, circuit, lane, entry.value("along", 0.0f)});
    // Dropped entries do not get here, so car names and seeds stay consecutive.
    ++index;
  }
  return cm;
}

}  // namespace ronda
