#pragma once
// How vehicle components ask whether this client drives a vehicle online.
// The networked-vehicle component implements IVehicleNetworkView on the
// vehicle's root; a vehicle without one (offline, the garage) is this client's.
#include "engine/core/component.h"

namespace ronda {

class IVehicleNetworkView {
 public:
  virtual ~IVehicleNetworkView() = default;
  /// The vehicle's network object belongs to this client.
  virtual bool IsMine() const = 0;
};

/// Offline, or the vehicle of `c` is this client's.
bool VehicleInputAllowed(const Component& c);

}  // namespace ronda
