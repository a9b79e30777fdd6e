#pragma once
// The traffic kit's car driver: turns the navigation's path and the AI's
// target speed into steering, throttle and brake on the vehicle kit's car
// controller. Cars far from the player and out of the camera's reach are
// moved kinematically along the lane instead (no wheels, no contacts); they
// get full physics back before the player can see or touch them.
//
// One of the three kit components of a traffic car. Disabling it releases the
// controls (no throttle, no brake) and hands the car back to physics.
#include "engine/core/component.h"

namespace ronda {

class VehicleController;
class Rigidbody;
class TrafficNavigation;
class TrafficCarAI;

class TrafficCarDriver : public Component {
 public:
  float throttleGain = 0.5f;    // throttle per m/s below the target
  float brakeGain = 0.35f;      // brake per m/s above it
  float kinematicAccel = 2.5f;  // m/s² of a far car
  float kinematicDecel = 6.0f;
  /// Extra metres beyond the manager's radii before a near car goes kinematic again.
  float hysteresis = 10.0f;

  bool kinematic() const { return kinematic_; }
  /// Switches between the two drive models (what Update decides by distance).
  void SetKinematic(bool kinematic);
  /// Drive inputs of one physics step (what FixedUpdate runs).
  void Drive();
  /// Speed of a kinematic car, m/s.
  float kinematicSpeed() const { return kinSpeed_; }
  void ResetState(float speed = 0);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool WantsPhysics() const;
  VehicleController* car_ = nullptr;
  Rigidbody* body_ = nullptr;
  TrafficNavigation* nav_ = nullptr;
  TrafficCarAI* ai_ = nullptr;
  bool kinematic_ = false;
  float kinSpeed_ = 0;
};

}  // namespace ronda
