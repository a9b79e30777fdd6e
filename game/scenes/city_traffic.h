#pragma once
// The living part of the city made from its layout: the traffic kit's lane
// graph (two-way roads, turn paths through every junction, U-turns at road
// ends, sidewalk loops round every block and zebra crossings at signalled
// junctions), traffic lights with lamp heads at every signalled junction,
// the pull-over lane markers ("RoadLeft" on the lanes, "RoadRight" on the
// right lane of a one-way road, "RoadMiddle" in the junctions), the traffic
// cars' templates and their spawner.
#include <map>
#include <string>
#include <vector>

namespace ronda {

class WorldKit;
class GameObject;
class TrafficManager;
class CityTrafficSpawner;
class TSTrafficLight;
class TSTrafficLightGroupManager;
class TrafficCounter;
struct CityLayout;

struct CityTraffic {
  TrafficManager* manager = nullptr;
  CityTrafficSpawner* spawner = nullptr;
  /// The lights of each signalled junction, by junction name (north-south first).
  std::map<std::string, std::vector<TSTrafficLight*>> lights;
  std::map<std::string, TSTrafficLightGroupManager*> groups;
};

/// Traffic vehicle ids: 0..1 public minibuses ("A Umum"), 2..10 cars ("A"),
/// 11..17 trucks and buses ("B1"), 18..20 motorbikes ("C").
constexpr int kTrafficVehicleKinds = 21;

/// Builds the lane graph, lights, markers and spawner of the layout. The
/// lights' control area of junction J sits at `controlSpots[J]` when given,
/// else at the junction's south-east corner.
CityTraffic BuildCityTraffic(
    WorldKit& k, const CityLayout& city,
    const std::map<std::string, std::pair<float, float>>& controlSpots = {});

/// Counting volumes across every lane that leaves junction `node`.
std::vector<TrafficCounter*> BuildJunctionCounters(WorldKit& k, const CityTraffic& traffic,
                                                   const CityLayout& city, const std::string& node,
                                                   GameObject* parent);

/// "Traffic/car_<id>": a parked traffic vehicle of that kind (the raid's
/// stopped car); "TrafficAI/traffic_car_<id>": the same vehicle driving in traffic.
void RegisterTrafficCarTemplates(int count);
std::string TrafficAITemplateName(int vehicleId);
/// Builds the driving traffic car of a kind (what the "TrafficAI/" templates make).
GameObject* BuildTrafficCar(WorldKit& k, int vehicleId, bool driving);

}  // namespace ronda
