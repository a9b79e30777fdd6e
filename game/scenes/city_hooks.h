#pragma once
// The hooks the city's components call across subsystems, installed by the
// city itself, and the start-up check that reports any the game needs but
// nobody installed (logged as errors, and read by the city's tests).
#include <string>
#include <vector>

namespace ronda {

class Camera;
class World;

/// Installs the pedestrian finder for vehicles, the traffic-car finder of the
/// raid's look ray (unless the traffic set-up has put its own) and the
/// world-to-screen map of the penalty label (through `camera`; it may go
/// away, the map then gives 0,0).
void InstallCityHooks(Camera* camera);

/// Names of what the city needs and lacks: "findTrafficCar", "findPedestrian",
/// "worldToScreenPoint", "Respawn" (the object a vehicle reset tows to).
std::vector<std::string> MissingCityHooks(World& world);

/// Adds the start-up check to the scene: on its first frame it logs an error
/// for each missing hook.
void AddCityStartupCheck(World& world);

}  // namespace ronda
