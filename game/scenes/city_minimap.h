#pragma once
// The radar and objective arrow on the city HUD, and the notice control that
// hides the mission hint while a mission runs.
namespace ronda {

class UIManager;
class World;

void BuildCityMinimap(World& world, UIManager& hud);

}  // namespace ronda
