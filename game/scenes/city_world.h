#pragma once
// The city's streets, buildings and props, and the markers of the mission
// triggers. Only looks and static colliders: no game logic.
#include <string>

#include "engine/core/math.h"

namespace ronda {

class WorldKit;
class GameObject;
struct CityLayout;

/// Where the player's vehicle starts: on the left lane of the north-south road.
inline const Vector3 kCitySpawnPoint{-2.5f, 0.3f, -22.0f};

/// Ground with its collider, roads with lane markings, zebra crossings at the
/// signalled junctions, kerbed pavements, buildings with colliders, parks,
/// trees and street lamps, from the layout (the shipped one by default).
void BuildCityStreets(WorldKit& k);
void BuildCityStreets(WorldKit& k, const CityLayout& city);

/// The glow ring, beam, spinning arrows and label of a mission trigger; the
/// arrows go under the trigger's arrow objects, the boundary ring under
/// `bound`.
void BuildTriggerMarker(WorldKit& k, GameObject& trigger, GameObject* arrowT1, GameObject* arrowT2,
                        GameObject* bound, const std::string& label, Color tint);

}  // namespace ronda
