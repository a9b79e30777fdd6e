/*
 * Allows local driving offline, for a vehicle with no network view above it, and for one this
 * client owns.
 */
#include "game/vehicles/vehicle_network.h"

#include "engine/core/game_object.h"
#include "game/core/game_types.h"

namespace ronda {

bool VehicleInputAllowed(const Component& c) {
  if (!OnlineState::IsOnline()) return true;
  auto* view = c.gameObject().GetComponentInParent<IVehicleNetworkView>(true);
  return !view || view->IsMine();
}

}  // namespace ronda
