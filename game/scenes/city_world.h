#pragma once
// The city block's streets, buildings and props, and the markers of the
// mission triggers. Only looks and static colliders: no game logic.
#include <string>

#include "engine/core/math.h"

namespace ronda {

class WorldKit;
class GameObject;

/// Where the player's vehicle starts: on the left lane of the north-south road.
inline const Vector3 kCitySpawnPoint{-2.5f, 0.3f, -22.0f};

/// Ground with its collider, roads with lane markings, kerbed pavements,
/// buildings with colliders, trees and street lamps.
void BuildCityStreets(WorldKit& k);

/// The glow ring, beam, spinning arrows and label of a mission trigger; the
/// arrows go under the trigger's arrow objects, the boundary ring under
/// `bound`.
void BuildTriggerMarker(WorldKit& k, GameObject& trigger, GameObject* arrowT1, GameObject* arrowT2, GameObject* bound,
                        const std::string& label, Color tint);

}  // namespace ronda
