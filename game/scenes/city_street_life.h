#pragma once
// What lives on the city's pavements: the pedestrian network of the street
// grid and the crowd of walkers kept around the player.
namespace ronda {

class Camera;
class PedestrianSpawner;
class Transform;
class World;

/// Pedestrians kept around the player.
inline constexpr int kCityPedestrians = 30;

/// Builds the sidewalk network and the pedestrian spawner centred on `player`;
/// walkers appear out of `camera`'s view.
PedestrianSpawner* BuildStreetLife(World& world, Transform* player, Camera* camera);

}  // namespace ronda
