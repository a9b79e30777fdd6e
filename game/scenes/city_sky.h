#pragma once
// The city's day and night: the day/night manager with its sun and moon rig,
// colours, rain volume, screen drops, in-car rain-on-glass view with wipers
// and the HUD clock; street lamps glow at night.
namespace ronda {

class WorldKit;
class Camera;

void BuildCitySky(WorldKit& kit, Camera* mainCamera);

}  // namespace ronda
