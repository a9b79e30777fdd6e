#pragma once
// The shop's three ratings of a vehicle, 0 to 10: speed, acceleration, brake.
#include <array>

#include "engine/core/component.h"

namespace ronda {

class VehicleController;
class VehicleAudio;
class VehicleVisualEffects;
class BikeControl;

class VehicleStats : public Component {
 public:
  VehicleController* vehicleController = nullptr;
  VehicleAudio* vehicleAudio = nullptr;
  VehicleVisualEffects* vehicleVisualEffects = nullptr;
  BikeControl* bikeControl = nullptr;

  /// [speed, acceleration, brake].
  std::array<int, 3> GetVehicleStats();
};

}  // namespace ronda
