#pragma once
// Fixed pieces of the city from the street data ("Datas/CityStreet"): the
// "Respawn" point a vehicle reset tows to, the police post with its barrier
// gate and parked vehicles (culled by distance from the officer), and the
// livery loader for the player's vehicles.
#include <nlohmann/json_fwd.hpp>

namespace ronda {

class GameObject;
class GameSetting;
class WorldKit;

void BuildCityFixtures(WorldKit& k, const nlohmann::json& street, GameObject& officer,
                       GameSetting& setting);

}  // namespace ronda
