/*
 * Turns the city's JSON description into typed lists of nodes, roads, buildings, parks, lamps,
 * trees and missions, and answers simple queries on them. Parsing goes from top to bottom and
 * later parts lean on earlier ones: roads store node indices and missions may name a node as their
 * junction. Errors in nodes, roads or a mission's required parts stop the parse, while malformed
 * decoration is skipped. The shipped layout is loaded once and shared.
 */
#include "game/scenes/city_layout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace ronda {

namespace {

using nlohmann::json;

// A missing key and a value that is not a number both give the fallback. Parse passes the field's
// current value, so settings left out of the text keep their defaults.
float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads [x, z] or [x, z, yaw]; height is 0 and a missing yaw is 0. On false, `out` is untouched,
// so optional poses keep what they had.
bool Pose(const json& j, CityPose& out) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out.position = {j[0].get<float>(), 0, j[1].get<float>()};
  out.yaw = j.size() > 2 && j[2].is_number() ? j[2].get<float>() : 0.0f;
  return true;
}

// Sorting comes first because std::unique compares only neighbours. Values closer than 0.01 merge
// into the smallest: 10.004, 50, 10 gives 10, 50.
std::vector<float> Distinct(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::abs(a - b) < 0.01f; }),
          v.end());
  return v;
}

}  // namespace

int CityLayout::NodeIndex(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  // -1 means no such node; callers must check it before indexing. Of two nodes with the same name,
  // the first is found.
  return -1;
}

const CityMission* CityLayout::Mission(const std::string& trigger) const {
  for (const auto& m : missions)
    if (m.trigger == trigger) return &m;
  // Null when no mission has this trigger. A found pointer goes into the missions list and does
  // not survive another Parse.
  return nullptr;
}

// A road whose ends share an x runs along z and gives that x once; LinesZ does the same for the
// other axis. Both index nodes unchecked, relying on Parse to have refused unknown names.
std::vector<float> CityLayout::LinesX() const {
  std::vector<float> v;
  for (const auto& r : roads)
    if (std::abs(nodes[size_t(r.a)].position.x - nodes[size_t(r.b)].position.x) < 0.01f)
      v.push_back(nodes[size_t(r.a)].position.x);
  return Distinct(v);
}

std::vector<float> CityLayout::LinesZ() const {
  std::vector<float> v;
  for (const auto& r : roads)
    if (std::abs(nodes[size_t(r.a)].position.z - nodes[size_t(r.b)].position.z) < 0.01f)
      v.push_back(nodes[size_t(r.a)].position.z);
  return Distinct(v);
}

// On false the layout may be partly replaced, since fields are written as they are read. `error`
// may be null.
bool CityLayout::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The last argument turns off exceptions for bad syntax; the result is then a discarded value,
  // tested next.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  roadWidth = Num(j, "roadWidth", roadWidth);
  laneOffset = Num(j, "laneOffset", laneOffset);
  stopSetback = Num(j, "stopSetback", stopSetback);
  crossingSetback = Num(j, "crossingSetback", crossingSetback);
  crossingWidth = Num(j, "crossingWidth", crossingWidth);
  speedKmh = Num(j, "speedKmh", speedKmh);
  pavementHeight = Num(j, "pavementHeight", pavementHeight);
  extent = Num(j, "extent", extent);
  ground = Num(j, "ground", ground);
  sidewalkInset = Num(j, "sidewalkInset", sidewalkInset);
  if (auto it = j.find("lightCycle"); it != j.end() && it->is_object()) {
    greenTime = Num(*it, "green", greenTime);
    yellowTime = Num(*it, "yellow", yellowTime);
    redTime = Num(*it, "red", redTime);
  }
  nodes.clear();
  for (const auto& n : j.value("nodes", json::array())) {
    if (!n.is_object()) return fail("a node is not an object");
    CityNode node;
    node.name = Str(n, "name");
    node.position = {Num(n, "x", 0), 0, Num(n, "z", 0)};
    node.signal = n.value("signal", false);
    node.end = n.value("end", false);
    if (node.name.empty()) return fail("a node without a name");
    nodes.push_back(node);
  }
  roads.clear();
  for (const auto& r : j.value("roads", json::array())) {
    CityRoad road;
    if (r.is_object() && r.contains("from") && r.contains("to") && r["from"].is_string() &&
        r["to"].is_string()) {
      road = {NodeIndex(r["from"].get<std::string>()), NodeIndex(r["to"].get<std::string>()),
              r.value("oneWay", false)};
    } else {
      if (!r.is_array() || r.size() != 2 || !r[0].is_string() || !r[1].is_string())
        return fail("a road is not a node pair");
      road = {NodeIndex(r[0].get<std::string>()), NodeIndex(r[1].get<std::string>()), false};
    }
    if (road.a < 0 || road.b < 0 || road.a == road.b)
      return fail("a road names an unknown node: " + r.dump());
    Vector3 d = nodes[size_t(road.b)].position - nodes[size_t(road.a)].position;
    // At least one difference must be about zero: (0,0) to (10,0) passes, (0,0) to (10,5) is
    // refused.
    if (std::abs(d.x) > 0.01f && std::abs(d.z) > 0.01f)
      return fail("a road is not along an axis: " + r.dump());
    roads.push_back(road);
  }
  buildings.clear();
  // Buildings stand on the pavement, so pavementHeight has to be read before this loop.
  for (const auto& b : j.value("buildings", json::array()))
    buildings.push_back({Str(b, "name"),
                         {Num(b, "x", 0), pavementHeight, Num(b, "z", 0)},
                         {Num(b, "w", 10), Num(b, "h", 10), Num(b, "d", 10)},
                         Str(b, "facade")});
  parks.clear();
  for (const auto& p : j.value("parks", json::array())) {
    CityPark park{Str(p, "name"),
                  {Num(p, "x", 0), 0, Num(p, "z", 0)},
                  {Num(p, "w", 10), Num(p, "d", 10)},
                  {}};
    // The text gives x, z and a third number, which is stored in y: [3, 8, 1.5] becomes (3, 1.5,
    // 8). The city's own trees below use the same order.
    for (const auto& t : p.value("trees", json::array()))
      if (t.is_array() && t.size() == 3)
        park.trees.push_back({t[0].get<float>(), t[2].get<float>(), t[1].get<float>()});
    parks.push_back(park);
  }
  streetLamps.clear();
  for (const auto& l : j.value("streetLamps", json::array())) {
    CityPose pose;
    if (Pose(l, pose)) streetLamps.push_back(pose);
  }
  trees.clear();
  for (const auto& t : j.value("trees", json::array()))
    if (t.is_array() && t.size() == 3)
      trees.push_back({t[0].get<float>(), t[2].get<float>(), t[1].get<float>()});
  missions.clear();
  for (const auto& m : j.value("missions", json::array())) {
    CityMission mission;
    mission.trigger = Str(m, "trigger");
    if (mission.trigger.empty() || !m.contains("pose") || !Pose(m["pose"], mission.pose))
      return fail("a mission without a trigger name or pose");
    mission.timer = Num(m, "timer", mission.timer);
    mission.target = int(Num(m, "target", float(mission.target)));
    mission.junction = Str(m, "junction");
    if (!mission.junction.empty() && NodeIndex(mission.junction) < 0)
      return fail("a mission names an unknown junction: " + mission.junction);
    if (m.contains("controlSpot")) Pose(m["controlSpot"], mission.controlSpot);
    if (m.contains("movePos")) Pose(m["movePos"], mission.movePos);
    if (m.contains("raidPos")) Pose(m["raidPos"], mission.raidPos);
    if (m.contains("driverPos")) Pose(m["driverPos"], mission.driverPos);
    if (m.contains("lookAt")) Pose(m["lookAt"], mission.lookAt);
    if (m.contains("endPos")) Pose(m["endPos"], mission.endPos);
    // Only the positions are kept; a yaw in a route point is dropped, and malformed points are
    // skipped.
    for (const auto& w : m.value("route", json::array())) {
      CityPose pose;
      if (Pose(w, pose)) mission.route.push_back(pose.position);
    }
    for (const auto& f : m.value("followers", json::array())) {
      CityMission::Follower follower;
      if (!f.is_object() || !f.contains("pose") || !Pose(f["pose"], follower.pose)) continue;
      follower.bus = f.value("bus", false);
      follower.vehicleId = f.value("vehicleId", 2);
      mission.followers.push_back(follower);
    }
    missions.push_back(mission);
  }
  return true;
}

// Loaded on the first call and kept for the whole run. If loading or parsing fails, the error is
// logged and callers still get a layout, holding defaults and whatever was read before the
// failure.
const CityLayout& ShippedCityLayout() {
  static const CityLayout layout = [] {
    CityLayout l;
    std::string text, error;
    if (!Resources::LoadText("Datas/CityLayout", text, &error))
      Log::Error("City layout: " + error);
    else if (!l.Parse(text, &error))
      Log::Error("City layout: " + error);
    return l;
  }();
  return layout;
}

}  // namespace ronda
