#pragma once
// The builders of the game's three scenes.
namespace ronda {
class World;
void BuildStartScene(World& world);
void BuildGarageScene(World& world);
void BuildCityScene(World& world);
/// The automation dump's "mission" and "hud" sections.
void RegisterMissionDumpSections();
/// The dump's "vehicle", "officer", "traffic" (pedestrians) and "chase" sections.
void RegisterStreetDumpSections();
}  // namespace ronda
