/*
 * Turns the vehicle's speed and engine speed into needle angles after the frame's updates, looking
 * the vehicle up among the parents until one is found.
 */
#include "game/vehicles/dashboard_dials.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/kits/vehicle/vehicle_controller.h"

namespace ronda {

float DashboardDials::NeedleAngle(float value, float top, float start, float sw) {
  // The magnitude is used, so reversing also raises the needle. 100 of 200 gives k = 0.5, and 120
  // - 240 * 0.5 = 0 degrees; a top of zero rests at start.
  float k = top > 0 ? Mathf::Clamp01(std::fabs(value) / top) : 0.0f;
  return start + sw * k;
}

void DashboardDials::LateUpdate() {
  if (!vehicle) vehicle = gameObject().GetComponentInParent<VehicleController>();
  if (!vehicle) return;
  if (speedNeedle)
    speedNeedle->SetLocalEulerAngles(
        {0, 0, NeedleAngle(vehicle->speedKmh(), maxKmh, startAngle, sweep)});
  if (rpmNeedle)
    rpmNeedle->SetLocalEulerAngles(
        {0, 0, NeedleAngle(vehicle->engineRpm(), maxRpm, startAngle, sweep)});
}

}  // namespace ronda
