#pragma once
// What lives on the city's pavements: the pedestrian network of the street
// grid and the crowd of walkers kept around the player.
#include <nlohmann/json_fwd.hpp>

namespace ronda {

class Camera;
class PedestrianSpawner;
class Transform;
class World;

/// Pedestrians kept around the player unless the street data says otherwise.
inline constexpr int kCityPedestrians = 30;

/// Builds the sidewalk network and the pedestrian spawner centred on `player`;
/// walkers appear out of `camera`'s view. `tuning` may set "amount",
/// "spawnRadius", "minSpawnDistance" and "maxDistance".
PedestrianSpawner* BuildStreetLife(World& world, Transform* player, Camera* camera,
                                   const nlohmann::json& tuning);

}  // namespace ronda
