#pragma once
// The chase content of the city from the street data ("Datas/CityStreet"):
// the circuits as lanes of the traffic kit's graph and the fleeing cars that
// loop them, each with its busting bar and range volume, under ChaseManager.
#include <nlohmann/json_fwd.hpp>

namespace ronda {

class ChaseManager;
class GameObject;
class World;

/// `player` and `viewer` (the officer and the camera) become the lane graph
/// manager's focus when nobody has set one.
ChaseManager* BuildCityChase(World& world, const nlohmann::json& chase, GameObject* player,
                             GameObject* viewer);

}  // namespace ronda
