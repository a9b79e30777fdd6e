#pragma once
// What the garage gives the player's vehicle in the city beyond its livery:
// the imported sirens, and the dump section "vehicle" that shows both.
#include <vector>

#include "engine/core/object.h"

namespace ronda {

class GameObject;

/// Adds the imported-siren set-up next to the city's game setting and registers
/// the "vehicle" dump section.
void AddPlayerVehicleExtras(GameObject& settings, const std::vector<Ref<GameObject>>& vehicles);

}  // namespace ronda
