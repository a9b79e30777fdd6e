#pragma once
// Walking, crouching and jumping with the character controller, and getting
// into and out of vehicles. The officer does not turn by himself: the follow
// camera's player orbit sets his heading and walking is relative to it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class CharacterController;
class GameObject;
class PlayerManager;
class Transform;
class VehicleCameraController;
class VehicleEvents;

class PlayerMovements : public Component {
 public:
  float speed = 5;          // units per second
  float gravity = 12;       // units per second squared
  float jumpHeight = 0.5f;  // apex, units
  float moveSmoothTime = 0.1f;
  float moveSmoothVelocity = 0;
  float moveSmoothSpeed = 0;
  float jumpVelocity = 0;  // positive up
  float tempSpeed = 0;
  Vector3 desiredMove{0, 0, 0};
  CharacterController* characterController = nullptr;
  VehicleCameraController* vehicleCameraController = nullptr;
  PlayerManager* playerManager = nullptr;
  bool insideCar = false;
  Vector2 direction{0, 0};

  /// Seat point of the vehicle he sits in (null when on foot or when it is gone).
  Transform* driveCarPos() const;
  bool InsideCar() const { return insideCar; }
  Vector2 Direction() const { return direction; }
  /// True while the controller is NOT touching the ground (fed to "isJumping").
  bool Grounded() const;

  /// Seats the officer in the vehicle or puts him out at its door point.
  void EnterExitCar(VehicleEvents* vehicle, bool isEnter);
  void EnableCharacterController();
  /// Seconds after leaving before the controller collides again.
  static constexpr float kExitGhostSeconds = 0.5f;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  Routine EnableAfterExit();
  static float Quantise(float v) { return v < -0.1f ? -1.0f : (v > 0.1f ? 1.0f : 0.0f); }
  Transform* driveCarPos_ = nullptr;
  Ref<GameObject> driveCarOwner_;
  RoutineHandle enableRoutine_;
};

}  // namespace ronda
