#pragma once
// Driving input of a police car or motorbike: the touch axes, the keyboard and
// the device tilt turned into steer, throttle, brake and handbrake for the
// vehicle's controller each frame, the driver's toggles (reverse gear,
// handbrake, engine) and the reset (tow) command.
#include <string>

#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace ronda {

class VehicleController;
class BikeControl;
class VehicleVisualEffects;

class VehicleStandardInput : public Component, public IVehicleStop {
 public:
  VehicleController* targetVehicle = nullptr;
  BikeControl* targetBike = nullptr;
  bool continuousForwardAndReverse = true;
  std::string steerAxis = "Horizontal";
  std::string throttleAndBrakeAxis = "Vertical";
  std::string handbrakeAxis = "Jump";
  bool reset = false;
  bool reverse = false;
  bool handbrake = false;
  VehicleVisualEffects* vehicleVisualEffects = nullptr;

  /// Last computed inputs (the throttle before the engine gate).
  float Steer() const { return steer_; }
  void SetSteer(float v) { steer_ = v; }
  float Throttle() const { return throttle_; }
  void SetThrottle(float v) { throttle_ = v; }
  float Brake() const { return brake_; }
  void SetBrake(float v) { brake_ = v; }
  float Handbrake() const { return handbrake_; }
  void SetHandbrake(float v) { handbrake_ = v; }
  bool IsEngineOn() const { return isEngineOn_; }
  void SetIsEngineOn(bool on) { isEngineOn_ = on; }
  bool Braking() const { return brake_ > 0.1f; }
  bool IsCarReverse() const { return reverse; }
  bool IsHandbrake() const { return handbrake; }

  /// Writes the four inputs into the car's or the motorbike's controller.
  void SetTargetInput(float steer, float throttle, float brake, float handbrake);
  /// Computes the inputs from the controls and writes them.
  void MoveVehicle();
  void SetVehicleOccupied();
  /// Stops the vehicle dead (mission code).
  void StopVehicle() override;

  /// Whether the vehicle counts as occupied (no effects component: always).
  bool Occupied() const;
  bool IsMotorbike() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ResetTarget();
  float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
  bool isEngineOn_ = true;
};

}  // namespace ronda
