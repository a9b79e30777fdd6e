#include "game/vehicles/vehicle_stats.h"

#include <cmath>

#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
// Truncation, but a value that is a whole number up to rounding error (a speed
// limit of exactly 350 km/h written in m/s) keeps its whole number.
int Rating(double v) { return int(std::floor(v + 1e-4)); }
}  // namespace

std::array<int, 3> VehicleStats::GetVehicleStats() {
  if (!vehicleVisualEffects) vehicleVisualEffects = GetComponent<VehicleVisualEffects>();
  if (vehicleVisualEffects && vehicleVisualEffects->isMotorbike) {
    if (!bikeControl) bikeControl = GetComponent<BikeControl>();
    if (!bikeControl) return {0, 0, 0};
    const auto& s = bikeControl->bikeSetting;
    return {Rating(double(s.bikePower) / 350.0 * 10.0), Rating(double(s.shiftPower) / 400.0 * 10.0),
            Rating(double(s.brakePower) / 14000.0 * 10.0)};
  }
  if (!vehicleController) vehicleController = GetComponent<VehicleController>();
  if (!vehicleAudio) vehicleAudio = GetComponent<VehicleAudio>();
  int speed = vehicleController
                  ? Rating(double(vehicleController->maxSpeedForward) * 3.6 / 350.0 * 10.0)
                  : 0;
  int accel = vehicleAudio ? Rating(double(vehicleAudio->gearUpRate) / 20.0 * 10.0) : 0;
  int brake =
      vehicleController ? Rating(double(vehicleController->maxBrakeForce) / 10000.0 * 10.0) : 0;
  return {speed, accel, brake};
}

}  // namespace ronda
