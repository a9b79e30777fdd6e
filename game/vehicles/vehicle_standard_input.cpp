/*
 * Reads the driving controls and writes steer, throttle, brake and handbrake to the car or
 * motorbike controller. Update first deals with an empty vehicle, then takes the toggles and calls
 * MoveVehicle if this client may drive, and last carries out a pending reset. MoveVehicle computes
 * the values and SetTargetInput picks the controller that gets them.
 */
#include "game/vehicles/vehicle_standard_input.h"

#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/storage/key_value_store.h"
#include "game/core/key_bindings.h"
#include "game/core/setting_keys.h"
#include "game/ui/ads_manager.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_network.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

bool VehicleStandardInput::IsMotorbike() const {
  return vehicleVisualEffects && vehicleVisualEffects->isMotorbike;
}

bool VehicleStandardInput::Occupied() const {
  return !vehicleVisualEffects || vehicleVisualEffects->vehicleOccupied;
}

void VehicleStandardInput::OnEnable() {
  vehicleVisualEffects = GetComponent<VehicleVisualEffects>();
  if (IsMotorbike()) {
    // A target assigned beforehand is kept.
    if (!targetBike) targetBike = GetComponent<BikeControl>();
  } else if (!targetVehicle) {
    targetVehicle = GetComponent<VehicleController>();
  }
}

void VehicleStandardInput::SetTargetInput(float steer, float throttle, float brake, float hb) {
  // A vehicle not flagged as a motorbike still goes to the bike controller when that is the one
  // target set.
  if (IsMotorbike() || (!targetVehicle && targetBike)) {
    if (!targetBike) return;
    targetBike->steerInput = steer;
    targetBike->throttleInput = throttle;
    targetBike->brakeInput = brake;
    targetBike->handbrakeInput = hb;
  } else if (targetVehicle) {
    targetVehicle->steerInput = steer;
    targetVehicle->throttleInput = throttle;
    targetVehicle->brakeInput = brake;
    targetVehicle->handbrakeInput = hb;
  }
}

void VehicleStandardInput::SetVehicleOccupied() {
  if (vehicleVisualEffects) vehicleVisualEffects->vehicleOccupied = true;
}

void VehicleStandardInput::StopVehicle() {
  if (targetBike && (IsMotorbike() || !targetVehicle))
    targetBike->ForceStop();
  else if (targetVehicle)
    targetVehicle->ForceStop();
}

void VehicleStandardInput::ResetTarget() {
  if (targetBike && (IsMotorbike() || !targetVehicle))
    targetBike->ResetVehicle();
  else if (targetVehicle)
    targetVehicle->ResetVehicle();
}

void VehicleStandardInput::Update() {
  if (!targetVehicle && !targetBike) return;
  if (!Occupied()) {
    // An empty vehicle is held by its handbrake.
    SetTargetInput(0, 0, 0, 1);
    return;
  }
  if (VehicleInputAllowed(*this)) {
    if (Input::GetButtonDown("Towing") || Input::GetKeyDown(Keys::Towing)) reset = true;
    if (Input::GetButtonDown("DR") || Input::GetKeyDown(Keys::Reverse)) reverse = !reverse;
    if (Input::GetButtonDown(handbrakeAxis) || Input::GetKeyDown(Keys::Handbrake))
      handbrake = !handbrake;
    MoveVehicle();
  }
  // Tested outside the ownership check, so a reset flag set by other code is carried out even
  // where local input is not taken.
  if (reset) {
    if (AdsManager::Instance) AdsManager::Instance->ShowOrRequestInterstitial();
    // Clears what MoveVehicle just wrote so the reset starts without input; the handbrake toggle
    // is untouched and is applied again by the next MoveVehicle.
    SetTargetInput(0, 0, 0, 0);
    ResetTarget();
    reset = false;
  }
}

void VehicleStandardInput::MoveVehicle() {
  if ((!targetVehicle && !targetBike) || !Occupied()) return;

  float steer = Settings::GetInt(SettingKeys::SteerMode, 0) == 2 ? Input::acceleration().x
                                                                 : Input::GetAxis(steerAxis);
  steer_ = Mathf::Clamp(steer, -1.0f, 1.0f);
  handbrake_ = handbrake ? 1.0f : 0.0f;

  float a = Input::GetAxis(throttleAndBrakeAxis);
  float forward = Mathf::Clamp(a, 0.0f, 1.0f);
  float back = Mathf::Clamp(-a, 0.0f, 1.0f);
  throttle_ = 0;
  brake_ = 0;

  // Here the axis alone picks the direction and the reverse toggle is ignored. Pulling back to
  // -0.6 at speed 5 gives brake 0.6; once the speed is 0.1 or less the same pull gives throttle
  // -0.6.
  if (continuousForwardAndReverse) {
    // A car reports m/s, a motorbike its own speed unit; the thresholds are in that unit.
    bool bike = IsMotorbike() || !targetVehicle;
    float speed = bike ? (targetBike ? targetBike->speed : 0.0f) : targetVehicle->speed();
    if (speed > 0.1f) {
      throttle_ = forward;
      brake_ = back;
    } else if (back > 0.1f) {
      throttle_ = -back;
    } else if (forward > 0.1f) {
      if (speed < -0.1f)
        brake_ = forward;  // still rolling backwards
      else
        throttle_ = forward;
    }
  } else {
    // In this mode the toggle sets the throttle's sign, and pulling back brakes in either
    // direction.
    throttle_ = reverse ? -forward : forward;
    brake_ = back;
  }
  // The engine gate applies to the value sent, so throttle_ keeps the driver's demand while the
  // engine is off.
  SetTargetInput(steer_, isEngineOn_ ? throttle_ : 0.0f, brake_, handbrake_);
}

}  // namespace ronda
