#pragma once
// The city's online match: the match controller with its spawn points and
// three race tracks, the clock and player list, the weather's network view,
// and the network templates (player, row, name tag, networked vehicles).
namespace ronda {
class World;
class WorldKit;
void BuildCityOnline(World& world, WorldKit& k);
}  // namespace ronda
