#pragma once
// The garage's multiplayer panel: the connect, lobby, create-room and in-room
// tabs inside the menu's "MultiplayerPanel", the room and player row
// templates, and the connection and room objects that live on into the city.
namespace ronda {
struct GarageMenu;
class World;
void BuildMultiplayerPanels(World& world, GarageMenu& menu);
}  // namespace ronda
