/*
 * Turns a city layout into running traffic: BuildCityTraffic lays the road lanes, joins them with
 * turn paths, then adds sidewalk loops, crossings, lights and a spawner around one TrafficManager.
 * The order matters, because turn paths, markers and lights read lanes added earlier, and
 * crossings take their light only once both axes of a junction have one. Lights refer to lanes by
 * index, while crossings are matched to lights through their names. The spawner holds template
 * names, and RegisterTrafficCarTemplates registers those same names with BuildTrafficCar behind
 * them.
 */
#include "game/scenes/city_traffic.h"

#include <cmath>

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
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/traffic_car_look.h"
#include "game/scenes/world_kit.h"
#include "game/world/car_ai_trigger.h"
#include "game/world/city_traffic_spawner.h"
#include "game/world/traffic_counter.h"
#include "game/world/ts_traffic_light.h"
#include "game/world/ts_traffic_light_group_manager.h"

namespace ronda {

namespace {

constexpr int kIgnoreRaycast = 2;

// Quarter turn in the ground plane: forward (0,0,1) gives (1,0,0). The y part is dropped.
Vector3 RightOf(const Vector3& d) { return {d.z, 0, -d.x}; }

// Both ends are included and gaps are at most `step`: 30 units at step 12 give n = 3, so four
// points 10 apart. The minimum of one gap keeps the division valid when a equals b, which yields
// the same point twice.
std::vector<TrafficPoint> Line(Vector3 a, Vector3 b, float step) {
  std::vector<TrafficPoint> pts;
  float len = Vec3::Distance(a, b);
  int n = std::max(1, int(std::ceil(len / step)));
  for (int i = 0; i <= n; ++i) {
    TrafficPoint p;
    p.position = a + (b - a) * (float(i) / float(n));
    pts.push_back(p);
  }
  return pts;
}

// The box is turned by `yaw`, so size.z is the length along a lane and size.x the width across it.
GameObject* Volume(WorldKit& k, const std::string& name, const std::string& tag, Vector3 centre,
                   Vector3 size, float yaw, Transform* parent) {
  GameObject* go = k.Object(name, parent, centre);
  go->transform().SetLocalEulerAngles({0, yaw, 0});
  go->SetTag(tag);
  go->SetLayer(kIgnoreRaycast);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return go;
}

// Degrees about y measured from +z: (0,0,1) gives 0 and (1,0,0) gives 90.
float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }

// `index` is the lane's place in the TrafficManager, not its place in the builder's own `lanes`
// vector.
struct LaneInfo {
  int index;
  int from, to;  // nodes
  Vector3 dir;
  const char* kerb;  // the pull-over marker of the lane
};

// A lamp head on a pole at `at`, facing `facing`: three dark lenses with the
// lit lamps (red on top, yellow, green) under the light's lamp objects.
void LampHead(WorldKit& k, Transform* root, Vector3 at, Vector3 facing, GameObject* red,
              GameObject* yellow, GameObject* green, GameObject* manual) {
  // Static, so the materials are made on the first call and shared by every later lamp head;
  // altering one would recolour them all.
  static auto pole = WorldKit::Lit(Color(0.25f, 0.27f, 0.3f), 0.3f, 0.4f);
  static auto housing = WorldKit::Lit(Color(0.08f, 0.09f, 0.1f), 0.4f);
  static auto lens = WorldKit::Lit(Color(0.05f, 0.05f, 0.05f), 0.9f);
  static auto redLit = WorldKit::Lamp(Color(1, 0.15f, 0.1f), Color(1, 0.1f, 0.05f), 3.0f);
  static auto yellowLit = WorldKit::Lamp(Color(1, 0.75f, 0.1f), Color(1, 0.65f, 0.05f), 3.0f);
  static auto greenLit = WorldKit::Lamp(Color(0.2f, 1, 0.4f), Color(0.1f, 1, 0.35f), 3.0f);
  static auto manualLit = WorldKit::Lamp(Color(0.4f, 0.6f, 1), Color(0.3f, 0.5f, 1), 2.5f);
  // The parts are children of the light object, so world positions become offsets from it. This
  // subtraction, like the one for the lamps below, holds only while those parents are unrotated
  // and unscaled.
  Vector3 base = at - root->position();
  k.Put("Pole", k.cylinder, pole, base + Vector3(0, 1.7f, 0), {0.14f, 3.4f, 0.14f}, Vec3::zero,
        root);
  float yaw = YawOf(facing);
  k.Put("Head", k.box, housing, base + Vector3(0, 3.3f, 0) + facing * 0.1f, {0.42f, 1.15f, 0.3f},
        {0, yaw, 0}, root);
  const float ys[3] = {3.68f, 3.3f, 2.92f};
  GameObject* lamps[3] = {red, yellow, green};
  const std::shared_ptr<Material>* lit[3] = {&redLit, &yellowLit, &greenLit};
  for (int i = 0; i < 3; ++i) {
    Vector3 p = base + Vector3(0, ys[i], 0) + facing * 0.26f;
    k.Put("Lens", k.sphere, lens, p, {0.26f, 0.26f, 0.1f}, {0, yaw, 0}, root)
        ->SetShadowCastingMode(ShadowCasting::Off);
    // The lit sphere sits 0.02 in front of its lens and is slightly larger, so it covers the dark
    // lens while shown. Heads of several approaches hang their spheres under the same lamp object,
    // so activating that object lights them together.
    Vector3 local = p + facing * 0.02f - (lamps[i]->transform().position() - root->position());
    k.Put("Lamp", k.sphere, *lit[i], local, {0.28f, 0.28f, 0.12f}, {0, yaw, 0},
          &lamps[i]->transform())
        ->SetShadowCastingMode(ShadowCasting::Off);
  }
  Vector3 top = base + Vector3(0, 4.1f, 0) + facing * 0.1f -
                (manual->transform().position() - root->position());
  k.Put("ManualLamp", k.sphere, manualLit, top, {0.22f, 0.22f, 0.22f}, Vec3::zero,
        &manual->transform())
      ->SetShadowCastingMode(ShadowCasting::Off);
}

}  // namespace

CityTraffic BuildCityTraffic(WorldKit& k, const CityLayout& city,
                             const std::map<std::string, std::pair<float, float>>& controlSpots) {
  CityTraffic out;
  World& world = k.world;
  GameObject* root = k.Object("Traffic");
  auto* tm = root->AddComponent<TrafficManager>();
  out.manager = tm;
  TrafficManager::Instance = tm;  // the lights and cars built below look it up before Awake

  // --- road lanes: one each way on every road, traffic on the left -----------------
  std::vector<LaneInfo> lanes;
  // Per node, these hold positions in `lanes`; go through LaneInfo::index before calling the
  // manager.
  std::vector<std::vector<int>> incoming(city.nodes.size()), outgoing(city.nodes.size());
  auto setback = [&](const CityNode& n, bool atStart) {
    // At a road end the incoming lane stops 7 short of the node and the outgoing one starts 3 from
    // it. Elsewhere both ends use the stop line distance.
    return n.end ? (atStart ? 3.0f : 7.0f) : city.stopSetback;
  };
  for (const CityRoad& r : city.roads)
    for (int way = 0; way < 2; ++way) {
      // A one-way road has both lanes from a to b; the second is the right one.
      int a = way && !r.oneWay ? r.b : r.a, b = way && !r.oneWay ? r.a : r.b;
      const CityNode& na = city.nodes[size_t(a)];
      const CityNode& nb = city.nodes[size_t(b)];
      Vector3 d = Vec3::Normalized(nb.position - na.position);
      bool right = r.oneWay && way == 1;
      // With laneOffset 3, the first way of a two-way road along +z lies at x = -3. The second way
      // has its direction reversed, so the same sign puts it at x = +3. A one-way road keeps its
      // direction, so the sign flips instead.
      Vector3 off = RightOf(d) * (right ? city.laneOffset : -city.laneOffset);
      TrafficLane lane;
      lane.name = na.name + "->" + nb.name + (right ? "/right" : "");
      lane.speedKmh = city.speedKmh;
      lane.points = Line(na.position + d * setback(na, true) + off,
                         nb.position - d * setback(nb, false) + off, 12.0f);
      int index = tm->AddLane(std::move(lane));
      lanes.push_back({index, a, b, d, right ? "RoadRight" : "RoadLeft"});
      incoming[size_t(b)].push_back(int(lanes.size()) - 1);
      outgoing[size_t(a)].push_back(int(lanes.size()) - 1);
    }
  // Turn paths: every way on at a junction (no turning back), a U-turn at a road end.
  for (size_t n = 0; n < city.nodes.size(); ++n)
    for (int in : incoming[n])
      for (int o : outgoing[n]) {
        bool back = lanes[size_t(o)].to == lanes[size_t(in)].from &&
                    lanes[size_t(o)].from == lanes[size_t(in)].to;
        // The test inverts at a road end: only the opposite lane of the same road is accepted
        // there, while at a junction it is the one refused. A one-way road running into a road end
        // therefore gets no connection.
        if (city.nodes[n].end ? !back : back) continue;
        tm->Connect(lanes[size_t(in)].index, lanes[size_t(o)].index,
                    city.nodes[n].end ? -1 : int(n));
      }
  // Runs after the last Connect, so it sees the complete set of turn paths.
  tm->BuildConflicts();

  // --- pull-over markers: the lanes (kerb on the left), the junctions (straight on) --
  GameObject* markers = k.Object("RoadMarkers", &root->transform());
  for (const LaneInfo& l : lanes) {
    const TrafficLane& lane = tm->lanes[size_t(l.index)];
    Vector3 a = lane.points.front().position, b = lane.points.back().position;
    Volume(k, l.kerb, l.kerb, (a + b) * 0.5f + Vector3(0, 1, 0),
           {city.roadWidth * 0.5f - 1.0f, 2, Vec3::Distance(a, b)}, YawOf(l.dir),
           &markers->transform());
  }
  for (const CityNode& n : city.nodes)
    if (!n.end)
      Volume(k, "RoadMiddle", "RoadMiddle", n.position + Vector3(0, 1, 0),
             {city.roadWidth, 2, city.roadWidth}, 0, &markers->transform());

  // --- sidewalk loops round every block, crossings at the signalled junctions -------
  {
    auto xs = city.LinesX(), zs = city.LinesZ();
    const float half = city.roadWidth * 0.5f, inset = city.sidewalkInset;
    // Lines at -50 and 50 with half 6 and extent 100 give [-100,-56], [-44,44] and [56,100]. The
    // lines must be in ascending order; an axis without lines gives no blocks at all.
    auto spans = [&](const std::vector<float>& lines) {
      std::vector<std::pair<float, float>> s;
      if (lines.empty()) return s;
      s.push_back({-city.extent, lines.front() - half});
      for (size_t i = 1; i < lines.size(); ++i) s.push_back({lines[i - 1] + half, lines[i] - half});
      s.push_back({lines.back() + half, city.extent});
      return s;
    };
    for (auto [x0, x1] : spans(xs))
      for (auto [z0, z1] : spans(zs)) {
        TrafficLane walk;
        walk.kind = LaneKind::Sidewalk;
        walk.speedKmh = 5;
        walk.name = "Sidewalk(" + std::to_string(int(x0)) + "," + std::to_string(int(z0)) + ")";
        float y = city.pavementHeight;
        Vector3 c[5] = {{x0 + inset, y, z0 + inset},
                        {x1 - inset, y, z0 + inset},
                        {x1 - inset, y, z1 - inset},
                        {x0 + inset, y, z1 - inset},
                        {x0 + inset, y, z0 + inset}};
        for (int i = 0; i < 4; ++i) {
          auto seg = Line(c[i], c[i + 1], 8.0f);
          // Each side after the first skips its opening point, because that corner already ends
          // the side before. The fifth corner repeats the first, which closes the loop.
          walk.points.insert(walk.points.end(), seg.begin() + (i ? 1 : 0), seg.end());
        }
        tm->AddLane(std::move(walk));
      }
    for (size_t n = 0; n < city.nodes.size(); ++n) {
      const CityNode& node = city.nodes[n];
      if (!node.signal) continue;
      for (int arm = 0; arm < 4; ++arm) {
        Vector3 dir = arm == 0   ? Vec3::forward
                      : arm == 1 ? Vec3::right
                      : arm == 2 ? Vec3::back
                                 : Vec3::left;
        Vector3 side = RightOf(dir);
        Vector3 c = node.position + dir * city.crossingSetback;
        for (int way = 0; way < 2; ++way) {
          TrafficLane cross;
          cross.kind = LaneKind::Crossing;
          cross.speedKmh = 5;
          // The arm digit in this name is read back when the crossings get their lights, so the
          // format cannot change here alone.
          cross.name = node.name + "/Crossing" + std::to_string(arm) + (way ? "b" : "a");
          float s = way ? -1.0f : 1.0f;
          // Half + inset from the centre line is also where the sidewalk loops run, so a crossing
          // meets them on both sides. `s` swaps the ends for the opposite walking direction.
          Vector3 a = c - side * (s * (half + inset)), b = c + side * (s * (half + inset));
          a.y = b.y = city.pavementHeight;
          cross.points = Line(a, b, 3.0f);
          tm->AddLane(std::move(cross));
        }
      }
    }
  }

  // --- traffic lights with their lamp heads ------------------------------------------
  for (size_t n = 0; n < city.nodes.size(); ++n) {
    const CityNode& node = city.nodes[n];
    if (!node.signal) continue;
    GameObject* junction =
        k.Object("TrafficLights_" + node.name, &root->transform(), node.position);
    auto* group = junction->AddComponent<TSTrafficLightGroupManager>();
    // The group counts the yellow inside its green time, whereas the lights below list them as
    // separate phases: 20 and 3 give 23 here.
    group->greenLightTime = city.greenTime + city.yellowTime;
    group->yellowLightTime = city.yellowTime;
    out.groups[node.name] = group;
    Vector3 spot = node.position + Vector3(8, 0, -8);
    if (auto it = controlSpots.find(node.name); it != controlSpots.end())
      spot = {it->second.first, 0, it->second.second};
    for (int axis = 0; axis < 2; ++axis) {
      GameObject* lightGo =
          k.Object(axis == 0 ? "TrafficLight_NS" : "TrafficLight_EW", &junction->transform());
      // Both lights of a junction share this control spot, away from their poles. The box is 2
      // high around this point, so it reaches down to the spot's own level.
      lightGo->transform().SetPosition(spot + Vector3(0, 1, 0));
      lightGo->SetLayer(kIgnoreRaycast);
      auto* area = lightGo->AddComponent<BoxCollider>();
      area->SetIsTrigger(true);
      area->SetSize({4.0f, 2.0f, 4.0f});
      auto* light = lightGo->AddComponent<TSTrafficLight>();
      light->manager = tm;
      const char* names[4] = {"Green", "Yellow", "Red", "Manual"};
      GameObject* lamp[4];
      for (int i = 0; i < 4; ++i) lamp[i] = k.Object(names[i], &lightGo->transform());
      // North-south starts green; east-west waits out its green and yellow.
      auto add = [&](LightType t, float time, GameObject* obj) {
        TSLight l;
        l.lightType = t;
        l.lightTime = time;
        l.lampObject = obj;
        light->lights.push_back(l);
      };
      // For the axes to take turns, redTime must cover the other axis' green and yellow. With 20,
      // 3 and 23, north-south is red from 23 to 46, while east-west is green from 23 to 43 and
      // yellow until 46.
      if (axis == 0) {
        add(LightType::Green, city.greenTime, lamp[0]);
        add(LightType::Yellow, city.yellowTime, lamp[1]);
        add(LightType::Red, city.redTime, lamp[2]);
      } else {
        add(LightType::Red, city.redTime, lamp[2]);
        add(LightType::Green, city.greenTime, lamp[0]);
        add(LightType::Yellow, city.yellowTime, lamp[1]);
      }
      // After the three lamps: the one shown while the officer directs.
      add(LightType::NoLights, 1.0f, lamp[3]);
      for (int in : incoming[n]) {
        const LaneInfo& l = lanes[size_t(in)];
        bool ns = std::abs(l.dir.z) > 0.5f;
        if (ns != (axis == 0)) continue;
        const TrafficLane& lane = tm->lanes[size_t(l.index)];
        // Traffic stops at the lane's last point, which is the stop line because Line includes its
        // end.
        light->pointsNormalLight.push_back({l.index, -1, int(lane.points.size()) - 1});
        Vector3 stop = lane.points.back().position;
        // For a lane left of the centre line this lands 0.9 beyond the road edge: with width 12
        // and offset 3 the pole moves 3.9 left, to 6.9 from the centre. The head faces against the
        // lane's direction, towards approaching drivers.
        Vector3 pole = stop + (-RightOf(l.dir)) * (city.roadWidth * 0.5f - city.laneOffset + 0.9f);
        LampHead(k, &lightGo->transform(), pole, -l.dir, lamp[2], lamp[1], lamp[0], lamp[3]);
      }
      // The officer's control spot: the light object's last child.
      GameObject* marker = k.Object("ControlSpot", &lightGo->transform(), {0, -0.95f, 0});
      static auto spotMat = WorldKit::Lamp(Color(0.2f, 0.5f, 1.0f), Color(0.2f, 0.5f, 1.0f), 1.2f);
      k.Put("Ring", k.cylinder, spotMat, Vec3::zero, {2.6f, 0.03f, 2.6f}, Vec3::zero,
            &marker->transform())
          ->SetShadowCastingMode(ShadowCasting::Off);
      // Nothing may be parented to the light object after this marker, or it stops being the last
      // child.
      marker->SetActive(false);
      // North-south is pushed first, so index 0 is that light and index 1 the east-west one; the
      // crossings below rely on it.
      out.lights[node.name].push_back(light);
      group->lights.push_back(light);
    }
    // The crossings wait for the lights of the road they cross.
    for (auto& lane : tm->lanes)
      if (lane.kind == LaneKind::Crossing && lane.name.rfind(node.name + "/", 0) == 0) {
        // "/Crossing" is nine characters, so this index lands on the arm digit. Arms 0 and 2 lie
        // on the north-south road and take light 0, the others light 1. The slash in the prefix
        // test keeps a node J1 from claiming the crossings of J10.
        int arm = lane.name[node.name.size() + 9] - '0';
        lane.trafficLight = out.lights[node.name][size_t(arm % 2 == 0 ? 0 : 1)];
      }
  }

  // --- the cars -----------------------------------------------------------------------
  auto* spawner = root->AddComponent<CityTrafficSpawner>();
  // Ids 15 to 17 are left out, so the spawner is offered 18 of the 21 kinds.
  for (int id = 0; id < kTrafficVehicleKinds; ++id)
    if (id <= 14 || id >= 18) spawner->vehicles.push_back({TrafficAITemplateName(id), id});
  out.spawner = spawner;
  (void)world;
  return out;
}

std::vector<TrafficCounter*> BuildJunctionCounters(WorldKit& k, const CityTraffic& traffic,
                                                   const CityLayout& city, const std::string& node,
                                                   GameObject* parent) {
  std::vector<TrafficCounter*> counters;
  int n = city.NodeIndex(node);
  // An unknown junction name or a missing manager gives an empty list.
  if (n < 0 || !traffic.manager) return counters;
  Vector3 c = city.nodes[size_t(n)].position;
  for (const TrafficLane& lane : traffic.manager->lanes) {
    if (lane.kind != LaneKind::Road || lane.points.size() < 2) continue;
    Vector3 a = lane.points.front().position;
    // A lane leaving a junction starts stopSetback along the road and laneOffset to the side, so
    // its distance is the hypotenuse: 12 and 3 give about 12.37. Pass the same layout that
    // BuildCityTraffic used, or no lane will match.
    if (std::abs(Vec3::Distance(a, c) - std::sqrt(city.stopSetback * city.stopSetback +
                                                  city.laneOffset * city.laneOffset)) > 0.5f)
      continue;
    Vector3 d = Vec3::Normalized(lane.points[1].position - a);
    GameObject* v = Volume(k, "TrafficCounter", "Untagged", a + d * 3.0f + Vector3(0, 1, 0),
                           {city.roadWidth * 0.5f - 0.6f, 2, 2}, YawOf(d),
                           parent ? &parent->transform() : nullptr);
    counters.push_back(v->AddComponent<TrafficCounter>());
  }
  return counters;
}

// --- traffic vehicles ---------------------------------------------------------------

namespace {

enum class Kind { Minibus, Car, Truck, Bike };

// Bounds are tested in ascending order: 10 is a car, 11 a truck. Ids above 17 all count as bikes
// and negative ones as minibuses.
Kind KindOf(int id) {
  if (id <= 1) return Kind::Minibus;
  if (id <= 10) return Kind::Car;
  if (id <= 17) return Kind::Truck;
  return Kind::Bike;
}

}  // namespace

// The spawner's list, the registered templates and the driving car's own name all come from here,
// which keeps them in step.
std::string TrafficAITemplateName(int vehicleId) {
  return "TrafficAI/traffic_car_" + std::to_string(vehicleId);
}

GameObject* BuildTrafficCar(WorldKit& k, int vehicleId, bool driving) {
  World& world = k.world;
  Kind kind = KindOf(vehicleId);
  CarBody body = TrafficCarBody(vehicleId);
  World::BuildScope scope(world);
  GameObject* car = BuildKitCar(
      world, body,
      (driving ? TrafficAITemplateName(vehicleId) : "Traffic/car_" + std::to_string(vehicleId)));
  car->SetTag("TrafficCar");
  // The hull collider sits two levels down, where the look ray expects it.
  if (auto* box = car->GetComponent<BoxCollider>()) {
    // Disabled as well as destroyed, so the root box is out of play whenever the destruction takes
    // effect.
    box->SetEnabled(false);
    world.Destroy(box);
  }
  GameObject* look = k.Object("Body", &car->transform());
  GameObject* hull = k.Object("Hull", &look->transform());
  hull->SetTag("TrafficCar");
  auto* hullBox = hull->AddComponent<BoxCollider>();
  hullBox->SetSize(body.size);
  // Raises the box so its underside sits at the ground clearance: 0.2 clearance and 1.5 height
  // centre it at 0.95.
  hullBox->SetCenter({0, body.groundClearance + body.size.y * 0.5f, 0});

  BuildTrafficCarLook(car, &look->transform(), vehicleId, body);
  const Vector3& s = body.size;

  auto* ctrl = car->GetComponent<VehicleController>();
  // Limits are written in km/h and stored in m/s: 50 becomes about 13.9, 60 about 16.7.
  ctrl->maxSpeedForward = (kind == Kind::Truck ? 50.0f : 60.0f) / 3.6f;
  ctrl->antiRoll = 9000.0f * body.mass / 1450.0f;
  // Torque grows with mass, so a 2900 kg body gets twice the curve and keeps the same pull per
  // kilogram. The curve is multiplied in place, so this must run once per car.
  for (TorquePoint& p : ctrl->torqueCurve) p.torque *= body.mass / 1450.0f;
  if (!driving) {
    // A parked car keeps its look and hull but returns before getting the driving components.
    // Being kinematic, it is not pushed around by forces or collisions.
    ctrl->SetEnabled(false);
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    return car;
  }
  car->AddComponent<TrafficNavigation>();
  auto* ai = car->AddComponent<TrafficCarAI>();
  ai->vehicleId = vehicleId;
  ai->carLength = s.z;
  car->AddComponent<TrafficCarDriver>();
  car->AddComponent<CarAITrigger>();
  return car;
}

void RegisterTrafficCarTemplates(int count) {
  for (int i = 0; i < count; ++i)
    for (bool driving : {false, true}) {
      std::string name = driving ? TrafficAITemplateName(i) : "Traffic/car_" + std::to_string(i);
      // The builder runs long after this loop, so `i` and `driving` are captured by value. Each
      // call wraps the world it is handed in a fresh WorldKit.
      Registry::RegisterTemplate(name, [i, driving](World& world) {
        WorldKit k(world);
        return BuildTrafficCar(k, i, driving);
      });
    }
}

}  // namespace ronda
