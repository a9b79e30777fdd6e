#pragma once
// The city's day and night: the day/night manager with its sun and moon rig,
// colours, rain volume, screen drops, in-car rain-on-glass view with wipers
// and the HUD clock; street lamps glow at night.
namespace ronda {

class WorldKit;
class Camera;
class GameObject;

void BuildCitySky(WorldKit& kit, Camera* mainCamera);
/// The falling rain: a stretched-particle volume
/// emitting downwards from where it is placed.
GameObject* BuildRainVolume(WorldKit& kit);

}  // namespace ronda
